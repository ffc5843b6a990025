// How blocks are named: by a host ("DB12"), in binary (0A 00 0C) and in ASCII ("0A00012").
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace tq4::pdu {

enum class BlockType : std::uint8_t { OB = 0x08, DB = 0x0A, SDB = 0x0B, FC = 0x0C, SFC = 0x0D, FB = 0x0E, SFB = 0x0F };

using ThreeByteId = std::array<std::uint8_t, 3>;  // type, number
using SevenByteId = std::array<std::uint8_t, 7>;

// The type code as two ASCII hex digits.
std::uint16_t agCodeOf(BlockType type);
ThreeByteId threeByteId(BlockType type, std::uint16_t number);
SevenByteId sevenByteId(const ThreeByteId& block);

// In a name, case and blanks do not count, nor does anything behind the number.
std::optional<BlockType> blockTypeOf(std::string_view name);
// The AG code of a name's type, whatever its number; 0 when it has none.
std::uint16_t GetBstAGKennung(std::string_view name);
std::optional<ThreeByteId> S7_GetBausteinDreiByteKennung(std::string_view name);
std::optional<SevenByteId> GetBausteinAsciiSiebenByteKennung(std::string_view name);

// "DB007"; none unless `id` is three bytes with a known type.
std::optional<std::string> S7_BausteinnameAusDreiByteKennung(std::span<const std::uint8_t> id);

// How a download request announces a block: '1', then both lengths with six digits each.
using LengthText = std::array<std::uint8_t, 13>;
constexpr std::uint32_t kLongestAnnouncedLength = 999'999;

LengthText S7_BausteinLaengeText(std::uint16_t loadLength, std::uint16_t mc7Length);
// None when a length has more than six digits.
std::optional<LengthText> S7_BausteinLaengeText_Long(std::uint32_t loadLength, std::uint32_t mc7Length);

}  // namespace tq4::pdu
