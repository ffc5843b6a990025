#include "sim/cpu/block.h"

#include <algorithm>

namespace tq4::sim {
namespace {

constexpr std::size_t kLanguageAt = 4;
constexpr std::size_t kTypeAt = 5;
constexpr std::size_t kNumberAt = 6;
constexpr std::size_t kLengthAt = 8;
constexpr std::size_t kBodyLengthAt = 32;

std::uint8_t languageFor(BlockType type) {
  switch (type) {
    case BlockType::DB: return 5;
    case BlockType::SDB: return 7;
    default: return 1;  // statement list
  }
}

}  // namespace

Buffer makeBlock(BlockId id, View body) {
  Builder image;
  image.bytes({0x70, 0x70, 0x01, 0x01}).byte(languageFor(id.type)).byte(static_cast<std::uint8_t>(id.type));
  image.word(id.number).dword(kBlockHeadSize + body.size() + kBlockFooterSize).dword(0);
  // Milliseconds since midnight and days since 1984.
  image.dword(43'200'000).word(11726).dword(1000).word(2193);
  image.word(0).word(0).dword(body.size()).append(body);
  // Author, family, name, version, checksum.
  const std::size_t footer = image.size();
  image.text("TQ4").padTo(footer + 8).text("SIM").padTo(footer + 16).text("BLOCK").padTo(footer + 24);
  return image.bytes({0x10, 0x00, 0x5A, 0xA5}).padTo(footer + kBlockFooterSize);
}

BlockId blockIdOf(View image) { return {static_cast<BlockType>(byteAt(image, kTypeAt)), wordAt(image, kNumberAt)}; }

std::size_t blockLengthOf(View image) { return dwordAt(image, kLengthAt); }

std::uint8_t blockLanguageOf(View image) { return byteAt(image, kLanguageAt); }

std::span<std::uint8_t> valuesOf(Buffer& image) {
  const std::size_t announced = dwordAt(image, kBodyLengthAt);
  return std::span{image}.subspan(kBlockHeadSize, std::min(announced, image.size() - kBlockHeadSize));
}

BlockId parseBlockId(View characters) {
  return {static_cast<BlockType>(std::stoul(textAt(characters, 0, 2), nullptr, 16)),
          static_cast<std::uint16_t>(std::stoul(textAt(characters, 2, 5)))};
}

}  // namespace tq4::sim
