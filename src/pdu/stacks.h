// Where the program of a stopped CPU stands: block stack (B), interrupt stack (U), local data (L).
#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "support/bytes.h"
#include "tq4/mpi_v2/stacks.h"

namespace tq4::pdu {

using BlockStack = std::vector<BStackDatenStruct>;
std::optional<BlockStack> BStackDatenAuswerten(Bytes answer);

struct InterruptStack {
  std::string firstBlock;
  std::array<std::uint16_t, 3> firstWords{};
  std::array<std::uint32_t, 6> registers{};
  std::uint16_t statusWord = 0;
  std::string secondBlock;
  std::uint16_t secondWord = 0;
  std::uint8_t lastByte = 0;
};

// Takes the values in the order of the answer into `stack`, which starts empty, and stops at a block without a name:
// when that is the second block, the first and the values behind it up to the second are taken. False when it stops,
// and for an answer too short for all the values, which gives none.
bool UStackDatenAuswerten(Bytes answer, InterruptStack& stack);

struct LocalStack {
  std::string block;
  std::vector<std::uint8_t> data;  // as many bytes as the stack's count gives
};

// None when the data part ends before the local data that its count gives.
std::optional<LocalStack> LStackDatenAuswerten(Bytes answer);

}  // namespace tq4::pdu
