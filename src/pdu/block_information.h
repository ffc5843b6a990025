// What a CPU tells about one of its blocks.
#pragma once

#include <array>
#include <cstdint>
#include <optional>

#include "support/bytes.h"

namespace tq4::pdu {

struct BlockInformation {
  std::array<std::uint8_t, 3> typeAndNumber;
  std::array<std::uint8_t, 6> codeTimeStamp;
  std::array<std::uint8_t, 6> interfaceTimeStamp;
  std::array<std::uint16_t, 4> lengths;  // interface, additional data, local data, MC7 code
};

// None when its data part is too short to hold it all, or announces more than the answer holds.
std::optional<BlockInformation> parseBlockInformation(Bytes answer);

}  // namespace tq4::pdu
