// Which blocks the CPU holds.
#include <algorithm>

#include "sim/cpu/services.h"

namespace tq4::sim {
namespace {

// Requests and answers give a type as the two hexadecimal digits of its code.
std::uint16_t asDigits(BlockType type) {
  return static_cast<std::uint16_t>('0' << 8 | "0123456789ABCDEF"[static_cast<std::size_t>(type) & 0x0F]);
}

std::uint8_t flagsOf(BlockType type) {
  constexpr std::uint8_t kInLoadAndWorkMemory = 0x22;
  constexpr std::uint8_t kInOperatingSystem = 0x42;
  return type == BlockType::SFC || type == BlockType::SFB ? kInOperatingSystem : kInLoadAndWorkMemory;
}

}  // namespace

void countBlocks(Exchange& exchange) {
  using enum BlockType;
  const Blocks& blocks = exchange.state.blocks;
  Builder counts;
  for (const BlockType type : {OB, FB, FC, DB, SDB, SFC, SFB}) {
    const auto count =
        std::count_if(blocks.begin(), blocks.end(), [&](auto& block) { return block.first.type == type; });
    counts.word(asDigits(type)).word(static_cast<std::size_t>(count));
  }
  exchange.answerUserdata(counts);
}

void listBlocks(Exchange& exchange) {
  if (exchange.request.payload().empty()) {
    exchange.answerNextPart();
    return;
  }
  Builder entries;
  for (const auto& [id, image] : exchange.state.blocks) {
    if (asDigits(id.type) == wordAt(exchange.request.payload(), 0)) {
      entries.word(id.number).byte(flagsOf(id.type)).byte(blockLanguageOf(image));
    }
  }
  if (entries.size() == 0) {
    exchange.refuse(error::kNoMoreBlocks);
    return;
  }
  // 52 entries at a PDU size of 240, as from an S7-300.
  exchange.answerInParts(entries, exchange.partner.pduSize - 32);
}

// The answer is the head of the block and its footer.
void describeBlock(Exchange& exchange) {
  const auto block = exchange.state.blocks.find(parseBlockId(exchange.request.payload()));
  if (block == exchange.state.blocks.end()) {
    exchange.refuse(error::kNoSuchBlock);
    return;
  }
  const Buffer& image = block->second;
  Builder description;
  description.bytes({0x01, 0x00, 0x00, 0x4A}).byte(flagsOf(block->first.type)).byte(0);
  description.append(slice(image, 0, kBlockHeadSize)).append(from(image, image.size() - kBlockFooterSize));
  exchange.answerUserdata(description, 0);
}

}  // namespace tq4::sim
