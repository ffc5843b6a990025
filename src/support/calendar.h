// Dates as day numbers.
#pragma once

#include <chrono>
#include <cstdint>

namespace tq4 {

// Days since 1 January 1990, in 16 bits.
constexpr std::uint16_t Datum_TagesnummerBerechnen(int day, int month, int year) {
  namespace chrono = std::chrono;
  constexpr chrono::sys_days kDayZero{chrono::year{1990} / 1 / 1};
  const auto firstOfMonth = chrono::year{year} / 1 / 1 + chrono::months{month - 1};
  return static_cast<std::uint16_t>((chrono::sys_days{firstOfMonth} - kDayZero).count() + day - 1);
}

}  // namespace tq4
