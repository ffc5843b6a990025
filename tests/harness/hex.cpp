#include "harness/hex.h"

#include <charconv>
#include <optional>
#include <stdexcept>

namespace tq4::test {
namespace {

// No value stands for "??".
std::vector<std::optional<std::uint8_t>> parse(std::string_view text) {
  std::vector<std::optional<std::uint8_t>> bytes;
  for (std::size_t at = 0; (at = text.find_first_not_of(" \n", at)) != std::string_view::npos;) {
    const std::string_view pair = text.substr(at, 2);
    std::uint8_t value = 0;
    if (const std::size_t quote = text.find('\'', at + 1); pair[0] == '\'' && quote != std::string_view::npos) {
      bytes.insert(bytes.end(), text.begin() + at + 1, text.begin() + quote);
      at = quote + 1;
      continue;
    }
    if (pair == "??") {
      bytes.emplace_back();
    } else if (std::from_chars(pair.data(), pair.data() + pair.size(), value, 16).ptr - pair.data() == 2) {
      bytes.emplace_back(value);
    } else {
      throw std::invalid_argument{"not a byte: " + std::string{pair}};
    }
    at += 2;
  }
  return bytes;
}

}  // namespace

std::vector<std::uint8_t> hex(std::string_view text) {
  std::vector<std::uint8_t> bytes;
  for (const std::optional<std::uint8_t> byte : parse(text)) {
    if (!byte) {
      throw std::invalid_argument{"only a comparison can leave a byte open"};
    }
    bytes.push_back(*byte);
  }
  return bytes;
}

std::string toHex(std::span<const std::uint8_t> bytes) {
  constexpr std::string_view kDigits = "0123456789ABCDEF";
  std::string text;
  for (const std::uint8_t byte : bytes) {
    if (!text.empty()) {
      text += ' ';
    }
    text += {kDigits[byte >> 4], kDigits[byte & 0x0F]};
  }
  return text;
}

std::vector<std::uint8_t> pattern(std::size_t size, std::uint8_t seed) {
  std::vector<std::uint8_t> bytes(size);
  for (std::size_t index = 0; index < size; ++index) {
    bytes[index] = static_cast<std::uint8_t>(seed + 1 + index * 7 + index / 256 * 3 + index / 65536);
  }
  return bytes;
}

bool matchesHex(std::span<const std::uint8_t> bytes, std::string_view expected,
                testing::MatchResultListener& listener) {
  const bool openEnded = expected.ends_with("...");
  const auto wanted = parse(expected.substr(0, expected.size() - (openEnded ? 3 : 0)));
  listener << "which is " << toHex(bytes);
  for (std::size_t index = 0; index < wanted.size() && index < bytes.size(); ++index) {
    if (wanted[index] && wanted[index] != bytes[index]) {
      listener << " and differs at byte " << index;
      return false;
    }
  }
  return openEnded ? bytes.size() >= wanted.size() : bytes.size() == wanted.size();
}

}  // namespace tq4::test
