// Steps of a connection's life that several transports have in common.
#pragma once

#include <cstdint>

#include "core/connection.h"
#include "pdu/station_list.h"

namespace tq4::dialog {

inline int nothingToIntroduce(TMPI_V2Class& /*connection*/, std::uint8_t /*highestAddress*/,
                              std::uint8_t /*ownAddress*/, ErrorWord& error) {
  error = 0;
  return 0;
}

inline int resetCountersOnly(TMPI_V2Class& connection, CpuLocation /*location*/, ErrorWord& /*error*/) {
  S7_AktionszaehlerRuecksetzen(connection);
  return 0;
}

inline int noDirectCpu(TMPI_V2Class& /*connection*/, std::uint8_t& address) {
  address = 0;
  return 0;
}

// A PLC leaves the bus for a memory reset. Reads station lists until it is in one; a PLC that does not come back is
// left for the connect to report. False only when a list cannot be had.
bool awaitPlcAfterReset(TMPI_V2Class& connection, pdu::Station (*lookUp)(Bytes list, unsigned station));

// The result of a memory reset that ends there, and of one after which the connection cannot be built up again.
constexpr int kNoStationList = -300;
constexpr int kNotReconnected = -301;

}  // namespace tq4::dialog
