// Blocks as a CPU stores and transfers them: a 36-byte head, the code or data, a 36-byte footer.
#pragma once

#include <compare>
#include <map>

#include "sim/buffer.h"

namespace tq4::sim {

enum class BlockType : std::uint8_t { OB = 0x08, DB = 0x0A, SDB = 0x0B, FC = 0x0C, SFC = 0x0D, FB = 0x0E, SFB = 0x0F };

struct BlockId {
  BlockType type;
  std::uint16_t number;

  auto operator<=>(const BlockId&) const = default;  // NOLINT(modernize-use-nullptr)
};

using Blocks = std::map<BlockId, Buffer>;

constexpr std::size_t kBlockHeadSize = 36;
constexpr std::size_t kBlockFooterSize = 36;

// The image of a block around `body`, 72 bytes longer than it. Its code was last changed on 2016-02-08 at 12:00:00.000,
// its interface on 1990-01-02 at 00:00:01.000.
Buffer makeBlock(BlockId id, View body);

// What the head of an image says.
BlockId blockIdOf(View image);
std::size_t blockLengthOf(View image);
std::uint8_t blockLanguageOf(View image);
// The values of a data block, inside its image.
std::span<std::uint8_t> valuesOf(Buffer& image);

// From the seven characters by which requests name a block: "0A00012" is DB 12.
BlockId parseBlockId(View characters);

}  // namespace tq4::sim
