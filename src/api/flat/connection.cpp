#include "tq4/mpi_a/connection.h"

#include "api/flat/call.h"
#include "api/flat/opener.h"
#include "core/routing.h"
#include "support/text.h"
#include "tq4/mpi6/connection.h"
#include "tq4/mpi_v2.h"

using namespace tq4;
using namespace tq4::api;

namespace {

constexpr int kNotGiven = -1;

int openIsoLink(std::int32_t id, char* ipAddress, int slot) {
  MPI_V2_SetTimeOutLesen_ZRT_RFC1006(id, kOpenerTimeout);
  MPI_V2_SetTimeOutSchreiben_ZRT_RFC1006(id, kOpenerTimeout);
  return MPI_V2_VerbindungZuCPAufbauen_ZRT_RFC1006(id, ipAddress, slot, 0);
}

ErrorWord connectToPlc(std::int32_t id, std::uint8_t plcAddress, bool routed) {
  if (plcAddress > kHighestBusAddress) {
    return errors::kBadArgument;
  }
  short plcError = 0;
  const short result = MPI_V2_KommunikationZumAGAufbauen(id, plcAddress, &plcError, kNotGiven, kNotGiven, routed);
  return flatError(result, errorWord(&plcError));
}

bool namesASubnet(const MPI_DLL_ROUTING_STRUCT& target) {
  return target.ZielNetzSubnetzIDHigh != 0 || target.ZielNetzSubnetzIDLow != 0;
}

// For the two exports that leave the error word alone unless something went wrong.
void report(std::uint16_t* error, ErrorWord word) {
  if (error != nullptr) {
    *error = word;
  }
}

}  // namespace

bool MPI_A_Einleitung_TCP_IP_Direct(int32_t* id, char* ipAddress, int32_t slot, uint16_t* error) {
  return openConnection(TQ4_ISO_ON_TCP, id, error,
                        [&](std::int32_t opening) { return openIsoLink(opening, ipAddress, slot); });
}

bool MPI6_OpenTcpIp_S71200(int32_t* id, char* ipAddress, uint16_t* error) {
  return openConnection(TQ4_ISO_ON_TCP, id, error, [&](std::int32_t opening) {
    MPI_V2_KommunikationAufS7_1200Umstellen(opening);
    return openIsoLink(opening, ipAddress, 0);
  });
}

bool MPI_A_KommuZumAGAufbauen(int32_t id, uint8_t plcAddress, uint16_t* error) {
  return flatResult(error, [&] { return connectToPlc(id, plcAddress, false); });
}

bool MPI_A_KommuZumAGAufbauen_Routen(int32_t id, uint8_t plcAddress, uint16_t* error) {
  return flatCall(id, {}, error, [&](const TMPI_V2Class& connection) {
    return namesASubnet(connection.RoutingZiel) ? connectToPlc(id, plcAddress, true) : errors::kBadArgument;
  });
}

bool MPI_A_SetRoutingData(int32_t id, uint8_t slot, uint8_t rack, uint8_t mpiDpAddress, char* ipAddress,
                          uint16_t subnetIdHigh, uint16_t subnetIdLow, bool targetIsMpiDp, uint16_t* error) {
  if (findInstance(id) == nullptr) {
    return false;
  }
  MPI_DLL_ROUTING_STRUCT target = kNoRouting;
  target.ZielBaugruppeSlotNr = slot;
  target.ZielBaugruppeRackNr = rack;
  target.ZielBaugruppeMPI_DP_Adresse = targetIsMpiDp ? mpiDpAddress : 0;
  target.ZielNetzSubnetzIDHigh = subnetIdHigh;
  target.ZielNetzSubnetzIDLow = subnetIdLow;
  target.ZielNetzIstMPI_DP = targetIsMpiDp ? 1 : 0;
  const bool addressed = targetIsMpiDp || (ipAddress != nullptr && *ipAddress != '\0' &&
                                           copyText(target.ZielBaugruppeIPAdresseStr, ipAddress));
  if (mpiDpAddress > kHighestBusAddress || !namesOneCpu(target) || !namesASubnet(target) || !addressed) {
    report(error, errors::kBadArgument);
    return false;
  }
  return MPI_V2_MPIRoutingStructUebernehmen(id, &target);
}

bool MPI_A_KommuBeenden(int32_t id, uint16_t* error) {
  if (findInstance(id) == nullptr) {
    report(error, errors::kBadArgument);
    return false;
  }
  if (MPI_V2_MPI_KommunikationAbschliessen(id) != 0) {
    report(error, errors::kCommunication);
  }
  if (const short result = MPI_V2_MPI_SchnittstelleSchliessen(id); result != 0) {
    report(error, static_cast<ErrorWord>(result));
  }
  return MPI_V2_InstanzLoeschen(id);
}

bool MPI_A_SetNetLink_SSAP(int32_t id, uint8_t sap) { return MPI_V2_SetNetLink_SSAP(id, sap); }

bool MPI_A_SetZRTRFC1006_SSAP(int32_t id, uint8_t tsap) { return MPI_V2_SetZRTRFC1006_SSAP(id, tsap); }

bool MPI_A_SetTimeOut_RS232(int32_t id, uint16_t milliseconds) { return MPI_V2_SetTimeOut_RS232(id, milliseconds); }

bool MPI_A_SetReadDBCancelVar(int32_t id, uint8_t cancel) {
  MPI_V2_SetReadDBCancelVar(id, cancel != 0);
  return true;
}

bool MPI6_OpenTcpIp(int32_t* id, char* ipAddress, int32_t slot, uint16_t* error) {
  return MPI_A_Einleitung_TCP_IP_Direct(id, ipAddress, slot, error);
}

bool MPI6_ConnectToPLC(int32_t id, uint8_t plcAddress, uint16_t* error) {
  return MPI_A_KommuZumAGAufbauen(id, plcAddress, error);
}

bool MPI6_ConnectToPLCRouting(int32_t id, uint8_t plcAddress, uint16_t* error) {
  return MPI_A_KommuZumAGAufbauen_Routen(id, plcAddress, error);
}

bool MPI6_SetRoutingData(int32_t id, uint8_t slot, uint8_t rack, uint8_t mpiDpAddress, char* ipAddress,
                         uint16_t subnetIdHigh, uint16_t subnetIdLow, bool targetIsMpiDp, uint16_t* error) {
  return MPI_A_SetRoutingData(id, slot, rack, mpiDpAddress, ipAddress, subnetIdHigh, subnetIdLow, targetIsMpiDp, error);
}

bool MPI6_CloseCommunication(int32_t id, uint16_t* error) { return MPI_A_KommuBeenden(id, error); }
