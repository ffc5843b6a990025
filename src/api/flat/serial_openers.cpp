#include "api/flat/opener.h"
#include "core/routing.h"
#include "tq4/mpi6/connection.h"
#include "tq4/mpi_a/connection.h"
#include "tq4/mpi_v2.h"

using namespace tq4;
using namespace tq4::api;

namespace {

constexpr bool isAdapterRate(std::int32_t baudRate) {
  return baudRate == 19200 || baudRate == 38400 || baudRate == 57600 || baudRate == 115200;
}

constexpr bool canBeHighest(std::uint8_t address) {
  return address == 15 || address == 31 || address == 63 || address == kHighestBusAddress;
}

}  // namespace

bool MPI_A_EinleitungAndSetTimeOut_RS232(int32_t* id, uint16_t comNumber, int32_t baudRate, uint8_t ownAddress,
                                         uint8_t highestAddress, bool* portWasOpen, uint16_t milliseconds,
                                         uint16_t* error) {
  const auto openPort = [&](std::int32_t opening) -> int {
    if (!isAdapterRate(baudRate) || ownAddress > kHighestBusAddress || !canBeHighest(highestAddress) ||
        !MPI_A_SetTimeOut_RS232(opening, milliseconds)) {
      return errors::kBadArgument;
    }
    return MPI_V2_MPI_SchnittstelleOeffnen(opening, comNumber, baudRate, portWasOpen);
  };
  return openConnection(TQ4_PC_ADAPTER, id, error, openPort,
                        Introduction{highestAddress, ownAddress, MPI_V2_MPI_SchnittstelleSchliessen});
}

bool MPI_A_Einleitung_RS232(int32_t* id, uint16_t comNumber, int32_t baudRate, uint8_t ownAddress,
                            uint8_t highestAddress, bool* portWasOpen, uint16_t* error) {
  return MPI_A_EinleitungAndSetTimeOut_RS232(id, comNumber, baudRate, ownAddress, highestAddress, portWasOpen,
                                             kShortestSerialTimeout, error);
}

bool MPI6_OpenRS232(int32_t* id, uint16_t comNumber, int32_t baudRate, uint8_t ownAddress, uint8_t highestAddress,
                    bool* portWasOpen, uint16_t* error) {
  return MPI_A_Einleitung_RS232(id, comNumber, baudRate, ownAddress, highestAddress, portWasOpen, error);
}
