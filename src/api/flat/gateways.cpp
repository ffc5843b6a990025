#include <array>

#include "api/flat/call.h"
#include "api/flat/opener.h"
#include "tq4/mpi6/connection.h"
#include "tq4/mpi_a/connection.h"
#include "tq4/mpi_v2.h"

using namespace tq4;
using namespace tq4::api;

namespace {

// Without bus parameters the gateway detects them.
bool openNetLinkPro(std::int32_t* id, char* ipAddress, std::uint8_t ownAddress, std::uint8_t highestAddress,
                    NETLINKPRO_BUS_PARAM_STRUCT* bus, std::uint16_t* error) {
  const auto openLink = [&](std::int32_t opening) {
    MPI_V2_SetNetLinkProTimeOutLesen(opening, kOpenerTimeout);
    MPI_V2_SetNetLinkProTimeOutSchreiben(opening, kOpenerTimeout);
    MPI_V2_NetLinkPro_SetAutomatischeBaudratenErkennung(opening, bus == nullptr);
    MPI_V2_NetLinkPro_BusParamStructBeschreiben(opening, bus);
    return MPI_V2_VerbindungZuNetLinkProAufbauen(opening, ipAddress);
  };
  return openConnection(TQ4_NETLINK_PRO, id, error, openLink,
                        Introduction{highestAddress, ownAddress, MPI_V2_VerbindungZuNetLinkProAbbauen});
}

}  // namespace

bool MPI_A_Einleitung_NetLink(int32_t* id, char* ipAddress, uint8_t ownAddress, uint8_t highestAddress,
                              uint16_t* error) {
  const auto openLink = [&](std::int32_t opening) {
    MPI_V2_SetNetLinkTimeOutLesen(opening, kOpenerTimeout);
    MPI_V2_SetNetLinkTimeOutSchreiben(opening, kOpenerTimeout);
    return MPI_V2_VerbindungZuNetLinkAufbauen(opening, ipAddress);
  };
  return openConnection(TQ4_NETLINK, id, error, openLink,
                        Introduction{highestAddress, ownAddress, MPI_V2_VerbindungZuNetLinkAbbauen});
}

bool MPI_A_Einleitung_NetLinkPro_TCP_AutoBaud(int32_t* id, char* ipAddress, uint8_t ownAddress, uint8_t highestAddress,
                                              uint16_t* error) {
  return openNetLinkPro(id, ipAddress, ownAddress, highestAddress, nullptr, error);
}

bool MPI_A_Einleitung_NetLinkPro_TCP_SelectBaud(int32_t* id, char* ipAddress, uint8_t ownAddress,
                                                uint8_t highestAddress, bool profibusDp, uint16_t baudIndex,
                                                uint16_t* error) {
  constexpr std::array<std::uint8_t, 10> kBaudRateCodes{0, 1, 5, 6, 2, 3, 4, 9, 10, 11};

  if (baudIndex >= kBaudRateCodes.size()) {
    return flatResult(error, [] { return errors::kBadArgument; });
  }
  NETLINKPRO_BUS_PARAM_STRUCT bus = kDefaultBusParameters;
  const auto fillIn = profibusDp ? MPI_V2_NetLinkPro_BusParamStructEinstellenStdWerte_DP
                                 : MPI_V2_NetLinkPro_BusParamStructEinstellenStdWerte_MPI;
  fillIn(&bus, kBaudRateCodes[baudIndex]);
  return openNetLinkPro(id, ipAddress, ownAddress, highestAddress, &bus, error);
}

bool MPI6_OpenNetLink(int32_t* id, char* ipAddress, uint8_t ownAddress, uint8_t highestAddress, uint16_t* error) {
  return MPI_A_Einleitung_NetLink(id, ipAddress, ownAddress, highestAddress, error);
}

bool MPI6_Open_NetLinkPro_TCP_AutoBaud(int32_t* id, char* ipAddress, uint8_t ownAddress, uint8_t highestAddress,
                                       uint16_t* error) {
  return MPI_A_Einleitung_NetLinkPro_TCP_AutoBaud(id, ipAddress, ownAddress, highestAddress, error);
}

bool MPI6_Open_NetLinkPro_TCP_SelectBaud(int32_t* id, char* ipAddress, uint8_t ownAddress, uint8_t highestAddress,
                                         bool profibusDp, uint16_t baudIndex, uint16_t* error) {
  return MPI_A_Einleitung_NetLinkPro_TCP_SelectBaud(id, ipAddress, ownAddress, highestAddress, profibusDp, baudIndex,
                                                    error);
}
