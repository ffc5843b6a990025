#pragma once

#include "harness/hex.h"
#include "sim/cpu/block.h"

namespace tq4::test {

// An SDB 0 that puts the CPU at that bus address and makes 15 the highest one. Another record precedes the MPI record.
inline sim::Buffer sdb0For(std::uint8_t address) {
  return sim::makeBlock({sim::BlockType::SDB, 0},
                        sim::Builder{}.append(hex("04 01 1C 03  1C 03 00 00 00 00 00 00 0F")).byte(address).padTo(32));
}

}  // namespace tq4::test
