#include "transport/serial/numbers.h"

#include <algorithm>

#include "pdu/counters.h"
#include "support/bytes.h"

namespace tq4::serial {

std::optional<std::uint16_t> TelegramNumbers::dueAs(std::uint8_t number, std::uint16_t expected) const {
  // A dialogue moves the counter on only once its own step is done: while it replies to a job of the CPU, the adapter
  // may already send the telegram behind the one acknowledged.
  if (acknowledged_ == lowByte(expected)) {
    pdu::S7_FolgenummerEmpfangenWeiter(expected);
  }
  for (int step = 0; step <= missed_; ++step) {
    if (lowByte(expected) == number) {
      return expected;
    }
    pdu::S7_FolgenummerEmpfangenWeiter(expected);
  }
  return std::nullopt;
}

void TelegramNumbers::missed() { missed_ = std::min(missed_ + 1, kMostMissed); }

void TelegramNumbers::acknowledged(std::uint8_t number) {
  acknowledged_ = number;
  missed_ = 0;
}

}  // namespace tq4::serial
