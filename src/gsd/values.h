// The values on a line: numbers, ranges, lists and what stands in quotes or parentheses.
#pragma once

#include <cstdint>
#include <limits>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

namespace tq4::gsd {

struct Range {
  std::int64_t min;
  std::int64_t max;

  constexpr bool holds(std::int64_t value) const { return value >= min && value <= max; }
};

template <typename Integer>
constexpr Range kRangeOf{std::numeric_limits<Integer>::min(), std::numeric_limits<Integer>::max()};

struct Number {
  std::int64_t value;  // saturates far beyond 32 bits, so that no range holds a number that is too large
  bool hex;
  std::string_view rest;

  // False for the likes of "80F3" and "0x1G".
  bool endsWord() const;
};

struct Enclosed {
  std::string_view inside;  // runs to the end of the text when it is not closed
  bool closed;
  std::string_view rest;
};

// What follows the first `mark`.
std::optional<std::string_view> behind(std::string_view text, char mark);
// What follows the first `open`, up to the next `close`.
std::optional<Enclosed> between(std::string_view text, char open, char close);
bool looksHex(std::string_view text);

// The number at the start of the text: blanks, a sign, then decimal digits or "0x" and hexadecimal ones.
std::optional<Number> leadingNumber(std::string_view text);
std::optional<std::int64_t> numberWithin(std::string_view text, Range limits);

// The 16-bit number behind the first "=".
std::optional<std::uint16_t> GSD_DezimalWertLesen(std::string_view line);

// "min-max", each of which may be negative. An unsigned range may leave the "0x" off one end that is plainly
// hexadecimal ("0x00-FF").
std::optional<Range> GSD_BereichLesen(std::string_view text, Range limits);

// The values of a comma list, whose empty items are skipped; none unless all are numbers within the limits.
std::vector<std::int64_t> GSD_ZahlenListeLesen(std::string_view text, Range limits);

// A list of bytes. False when there is none, or at the first that is no byte or has no room; those before it are
// counted.
bool GSD_ByteListeLesen(std::string_view text, char separator, std::span<std::uint8_t> bytes, std::uint16_t& count);
// The comma list behind the first "=".
bool GSD_ByteListeNachGleichLesen(std::string_view line, std::span<std::uint8_t> bytes, std::uint16_t& count);

}  // namespace tq4::gsd
