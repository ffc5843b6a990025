// Steps of a connection's life that several transports have in common.
#pragma once

#include <cstdint>

#include "core/connection.h"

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

}  // namespace tq4::dialog
