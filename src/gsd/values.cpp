#include "gsd/values.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <string>

#include "gsd/query.h"
#include "support/ascii.h"
#include "tq4/gsd/file.h"

namespace tq4::gsd {
namespace {

constexpr std::size_t kNowhere = std::string_view::npos;

std::optional<Number> scanNumber(std::string_view text, bool hex) {
  text = U_LeerzeichenAmAnfangEntfernen(text);
  const bool negative = text.starts_with('-');
  if (negative || text.starts_with('+')) {
    text.remove_prefix(1);
  }
  if (const std::size_t x = text.find_first_not_of('0'); x != kNowhere && looksHex(text.substr(x, 1))) {
    hex = true;
    text = U_LeerzeichenAmAnfangEntfernen(text.substr(x + 1));
  }
  constexpr std::uint64_t kSaturated = std::numeric_limits<std::int64_t>::max();
  std::uint64_t magnitude = kSaturated;  // from_chars leaves it alone on overflow
  const char* end = std::from_chars(text.data(), text.data() + text.size(), magnitude, hex ? 16 : 10).ptr;
  if (end == text.data()) {
    return std::nullopt;
  }
  const auto value = static_cast<std::int64_t>(std::min(magnitude, kSaturated));
  return Number{negative ? -value : value, hex, text.substr(static_cast<std::size_t>(end - text.data()))};
}

// Blanks inside an item mean nothing, except that a remark may follow a full hexadecimal number ("0x10 EndModule").
// A second hexadecimal number is no remark but a forgotten separator.
std::optional<std::int64_t> listItem(std::string_view item) {
  constexpr std::size_t kFullHexByte = std::string_view{"0x00"}.size();
  const auto first = leadingNumber(item);
  if (first && first->hex && item.size() - first->rest.size() >= kFullHexByte && first->rest.starts_with(' ') &&
      upperCase(first->rest).find("0X") == kNowhere) {
    return first->value;
  }
  const std::string squeezed = U_LeerzeichenEntfernen(item);
  const auto number = leadingNumber(squeezed);
  if (!number || (number->hex && !number->endsWord())) {
    return std::nullopt;
  }
  return number->value;
}

// Hands each value to `take` for as long as that accepts them. Only a list of bytes insists on a digit in front.
template <typename Take>
bool readList(std::string_view text, char separator, bool digitFirst, Take take) {
  bool any = false;
  while (!text.empty()) {
    const std::size_t end = std::min(text.find(separator), text.size());
    const std::string_view item = U_LeerzeichenAmAnfangEntfernen(text.substr(0, end));
    text.remove_prefix(std::min(end + 1, text.size()));
    if (item.empty()) {
      continue;
    }
    const auto value = listItem(item);
    if (!value || (digitFirst && !isDigit(item.front())) || !take(*value)) {
      return false;
    }
    any = true;
  }
  return any;
}

}  // namespace

bool Number::endsWord() const { return rest.empty() || !isLetterOrDigit(rest.front()); }

std::optional<std::string_view> behind(std::string_view text, char mark) {
  const std::size_t at = text.find(mark);
  return at == kNowhere ? std::nullopt : std::optional{text.substr(at + 1)};
}

std::optional<Enclosed> between(std::string_view text, char open, char close) {
  const auto opened = behind(text, open);
  if (!opened) {
    return std::nullopt;
  }
  const auto rest = behind(*opened, close);
  return Enclosed{opened->substr(0, opened->find(close)), rest.has_value(), rest.value_or("")};
}

bool looksHex(std::string_view text) { return text.find_first_of("xX") != kNowhere; }

std::optional<Number> leadingNumber(std::string_view text) { return scanNumber(text, false); }

std::optional<std::int64_t> numberWithin(std::string_view text, Range limits) {
  const auto number = leadingNumber(text);
  return number && limits.holds(number->value) ? std::optional{number->value} : std::nullopt;
}

std::optional<std::uint16_t> GSD_DezimalWertLesen(std::string_view line) {
  const std::string text = U_LeerzeichenEntfernen(behind(line, '=').value_or(""));
  const auto value = numberWithin(text, kRangeOf<std::uint16_t>);
  if (!value || !isDigit(text.front())) {
    return std::nullopt;
  }
  return static_cast<std::uint16_t>(*value);
}

std::optional<Range> GSD_BereichLesen(std::string_view text, Range limits) {
  const bool mayBeBareHex = limits.min >= 0 && looksHex(text);
  const auto readEnd = [mayBeBareHex](std::string_view end) {
    const auto number = leadingNumber(end);
    return mayBeBareHex && !(number && number->endsWord()) ? scanNumber(end, true) : number;
  };
  const auto min = readEnd(text);
  const std::string_view rest = min ? U_LeerzeichenAmAnfangEntfernen(min->rest) : "";
  if (!rest.starts_with('-')) {
    return std::nullopt;
  }
  const auto max = readEnd(rest.substr(1));
  if (!max || !limits.holds(min->value) || !limits.holds(max->value)) {
    return std::nullopt;
  }
  return Range{min->value, max->value};
}

std::vector<std::int64_t> GSD_ZahlenListeLesen(std::string_view text, Range limits) {
  std::vector<std::int64_t> values;
  const bool read = readList(text, ',', false, [&](std::int64_t value) {
    values.push_back(value);
    return limits.holds(value);
  });
  return read ? values : std::vector<std::int64_t>{};
}

bool GSD_ByteListeLesen(std::string_view text, char separator, std::span<std::uint8_t> bytes, std::uint16_t& count) {
  count = 0;
  return readList(text, separator, true, [&](std::int64_t value) {
    if (count == bytes.size() || !kRangeOf<std::uint8_t>.holds(value)) {
      return false;
    }
    bytes[count++] = static_cast<std::uint8_t>(value);
    return true;
  });
}

bool GSD_ByteListeNachGleichLesen(std::string_view line, std::span<std::uint8_t> bytes, std::uint16_t& count) {
  const auto list = behind(line, '=');
  return list && GSD_ByteListeLesen(*list, ',', bytes, count);
}

}  // namespace tq4::gsd

using namespace tq4::gsd;

int GSD_HexAngabeLesen(char* text, char separator, unsigned char* bytes, unsigned short* count) {
  if (text == nullptr || *text == '\0' || bytes == nullptr || count == nullptr) {
    return GSD_ERROR_ARGUMENT;
  }
  const bool read = tq4::guarded(false, [&] {
    return GSD_ByteListeLesen(text, separator, {bytes, GSD_PARAMETER_SIZE}, *count);
  });
  return read ? 0 : GSD_ERROR_BYTE_LIST;
}

int GSD_AngabeIstGleichHexWerteAuswerten(char* line, char /*ignored*/, unsigned char* bytes, unsigned short* count) {
  char* list = line == nullptr ? nullptr : std::strchr(line, '=');
  if (list == nullptr || bytes == nullptr || count == nullptr) {
    return 0;
  }
  const int result = GSD_HexAngabeLesen(list + 1, ',', bytes, count);
  *std::remove(list, list + std::strlen(list), ' ') = '\0';
  return result == 0 ? 1 : 0;
}
