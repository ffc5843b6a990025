// The lists in which a CPU tells of its memory, its operand areas and its blocks.
#pragma once

#include <array>
#include <string_view>

#include "pdu/szl.h"
#include "tq4/mpi_v2/szl_resources.h"

namespace tq4::pdu {

constexpr SzlName kSzlMemory{0x0013, 0};
constexpr SzlName kSzlSystemAreas{0x0014, 0};

// By record index, from 1. An area that the CPU does not name is all zero.
using MemoryAreas = std::array<CPUSpeicherAngabenStruct, 5>;
constexpr std::size_t kWorkMemory = 0;
constexpr std::size_t kPluggedLoadMemory = 2;

std::optional<MemoryAreas> S7_Auswerten_SZL_0013_0000(Bytes answer);

struct WorkMemory {
  std::string_view type;
  std::uint32_t size;
  bool mixedCodeAndData;
  std::uint32_t firstAreaSize;
  std::uint32_t firstAreaUsed;
};

std::optional<WorkMemory> S7_Auswerten_SZL_0113_0001(Bytes answer);

// Inputs, outputs, flags (all in bytes), timers, counters, address space, local data; none where the CPU is silent.
using SystemAreas = std::array<std::optional<std::uint16_t>, 7>;
std::optional<SystemAreas> S7_Auswerten_SZL_0014_0000(Bytes answer);

struct BlockLimit {
  std::uint16_t number;
  std::uint16_t size;
};

// OB, DB, SDB, FB, FC
using BlockLimits = std::array<std::optional<BlockLimit>, 5>;
// When it fails, `limits` holds what the list had said until then.
bool S7_Auswerten_SZL_0015_0000(Bytes answer, BlockLimits& limits);

// Two values each of the record groups 0x10 and 0x11.
std::optional<std::array<std::uint32_t, 4>> S7_Auswerten_SZL_001B_0000(Bytes answer);

// The numbers of the OBs that the CPU knows. When it fails, `numbers` holds what the list had said until then.
bool S7_Auswerten_SZL_0021_0000(Bytes answer, std::vector<std::uint16_t>& numbers);

}  // namespace tq4::pdu
