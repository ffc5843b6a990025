// The answers that say which blocks a CPU holds.
#pragma once

#include <array>
#include <optional>
#include <vector>

#include "pdu/block_names.h"
#include "support/bytes.h"

namespace tq4::pdu {

struct BlockCount {
  BlockType type;
  std::uint16_t count;
};

// OB, FB, FC, DB, SDB, SFC, SFB
using BlockCounts = std::array<BlockCount, 7>;
std::optional<BlockCounts> Auswerten_AnzahlBausteineImAG(Bytes answer);

// The numbers in the CPU's order.
std::optional<std::vector<std::uint16_t>> Auswerten_BausteineEinesTypsImAG(Bytes answer);

}  // namespace tq4::pdu
