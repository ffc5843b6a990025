#include "pdu/block_names.h"

#include <charconv>

#include "support/ascii.h"
#include "support/bytes.h"
#include "support/text.h"

namespace tq4::pdu {
namespace {

constexpr std::size_t kLongestName = 199;

struct Prefix {
  std::string_view text;
  BlockType type;
};

constexpr std::array<Prefix, 7> kPrefixes{{{"OB", BlockType::OB},
                                           {"FB", BlockType::FB},
                                           {"FC", BlockType::FC},
                                           {"DB", BlockType::DB},
                                           {"SDB", BlockType::SDB},
                                           {"SFB", BlockType::SFB},
                                           {"SFC", BlockType::SFC}}};

struct Name {
  BlockType type;
  std::string rest;
};

std::optional<Name> split(std::string_view name) {
  const std::string text = U_LeerzeichenEntfernen(upperCase(name.substr(0, kLongestName)));
  for (const Prefix& prefix : kPrefixes) {
    if (text.starts_with(prefix.text)) {
      return Name{prefix.type, text.substr(prefix.text.size())};
    }
  }
  return std::nullopt;
}

LengthText lengthText(std::uint32_t loadLength, std::uint32_t mc7Length) {
  LengthText text{};
  ByteWriter{text}.bytes(asBytes("1" + decimalText(loadLength, 6) + decimalText(mc7Length, 6)));
  return text;
}

}  // namespace

std::uint16_t agCodeOf(BlockType type) {
  return ByteReader{asBytes(hexText(static_cast<std::uint8_t>(type), 2))}.u16();
}

ThreeByteId threeByteId(BlockType type, std::uint16_t number) {
  return {static_cast<std::uint8_t>(type), highByte(number), lowByte(number)};
}

SevenByteId sevenByteId(const ThreeByteId& block) {
  SevenByteId id{};
  ByteWriter{id}.bytes(asBytes(hexText(block[0], 2) + decimalText(ByteReader{block}.u16At(1), 5)));
  return id;
}

std::optional<BlockType> blockTypeOf(std::string_view name) {
  const std::optional<Name> parts = split(name);
  return parts ? std::optional{parts->type} : std::nullopt;
}

std::uint16_t GetBstAGKennung(std::string_view name) {
  const std::optional<BlockType> type = blockTypeOf(name);
  return type ? agCodeOf(*type) : 0;
}

std::optional<ThreeByteId> S7_GetBausteinDreiByteKennung(std::string_view name) {
  const std::optional<Name> parts = split(name);
  std::uint16_t number = 0;
  if (!parts ||
      std::from_chars(parts->rest.data(), parts->rest.data() + parts->rest.size(), number).ec != std::errc{}) {
    return std::nullopt;
  }
  return threeByteId(parts->type, number);
}

std::optional<SevenByteId> GetBausteinAsciiSiebenByteKennung(std::string_view name) {
  const std::optional<ThreeByteId> block = S7_GetBausteinDreiByteKennung(name);
  return block ? std::optional{sevenByteId(*block)} : std::nullopt;
}

std::optional<std::string> S7_BausteinnameAusDreiByteKennung(Bytes id) {
  ByteReader in{id};
  const auto type = static_cast<BlockType>(in.u8());
  const std::uint16_t number = in.u16();
  for (const Prefix& prefix : kPrefixes) {
    if (in.ok() && prefix.type == type) {
      return std::string{prefix.text} + decimalText(number, 3);
    }
  }
  return std::nullopt;
}

LengthText S7_BausteinLaengeText(std::uint16_t loadLength, std::uint16_t mc7Length) {
  return lengthText(loadLength, mc7Length);
}

std::optional<LengthText> S7_BausteinLaengeText_Long(std::uint32_t loadLength, std::uint32_t mc7Length) {
  if (std::max(loadLength, mc7Length) > kLongestAnnouncedLength) {
    return std::nullopt;
  }
  return lengthText(loadLength, mc7Length);
}

}  // namespace tq4::pdu
