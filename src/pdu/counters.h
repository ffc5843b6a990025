// How the three counters of a connection run. Only the low byte counts; 0xF100 occurs only after a reset.
#pragma once

#include <cstdint>

#include "support/bytes.h"

namespace tq4::pdu {

constexpr std::uint16_t kFirstSequenceNumber = 0xF100;
constexpr std::uint16_t kFirstReference = 2;

constexpr void S7_FolgenummerSendenWeiter(std::uint16_t& number) {
  number = static_cast<std::uint16_t>(lowByte(number) == 0xFF ? kFirstSequenceNumber + 1 : number + 1);
}

constexpr void S7_FolgenummerEmpfangenWeiter(std::uint16_t& number) { S7_FolgenummerSendenWeiter(number); }

constexpr void S7_PDUReferenzWeiter(std::uint16_t& reference) {
  reference = static_cast<std::uint16_t>(lowByte(reference) == 0xFF ? kFirstReference : reference + 1);
}

}  // namespace tq4::pdu
