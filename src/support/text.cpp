#include "support/text.h"

#include <algorithm>
#include <cstdlib>

namespace tq4 {
namespace {

std::string numberText(std::uint32_t value, std::uint32_t base, std::size_t digits) {
  std::string text;
  do {
    text.insert(text.begin(), "0123456789ABCDEF"[value % base]);
    value /= base;
  } while (value != 0 || text.size() < digits);
  return text;
}

}  // namespace

bool copyText(std::span<char> target, std::string_view text) {
  if (target.empty()) {
    return false;
  }
  const std::size_t count = text.copy(target.data(), target.size() - 1);
  target[count] = '\0';
  return count == text.size();
}

std::string_view textIn(std::span<const char> field) {
  return {field.data(), static_cast<std::size_t>(std::find(field.begin(), field.end(), '\0') - field.begin())};
}

std::string decimalText(std::uint32_t value, std::size_t digits) { return numberText(value, 10, digits); }

std::string hexText(std::uint32_t value, std::size_t digits) { return numberText(value, 16, digits); }

std::optional<long long> leadingDecimal(const std::string& text) {
  char* end = nullptr;
  const long long value = std::strtoll(text.c_str(), &end, 10);
  return end != text.c_str() ? std::optional{value} : std::nullopt;
}

std::string toHostText(std::string_view utf8) {
  std::string text;
  for (const char letter : utf8) {
    // UTF-8 writes U+0080..U+00FF as 110000xx 10xxxxxx; code page 1252 has those eight bits in one byte.
    const bool secondByte = (letter & 0xC0) == 0x80;
    if (secondByte && !text.empty()) {
      text.back() = static_cast<char>((text.back() & 0x03) << 6 | (letter & 0x3F));
    } else {
      text.push_back(letter);
    }
  }
  return text;
}

}  // namespace tq4
