// Constant telegrams, written as a protocol analyser shows them.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace tq4 {

// hex("32 01 00") is a std::array of three bytes. Anything but upper-case pairs with single blanks does not compile.
template <std::size_t N>
consteval std::array<std::uint8_t, N / 3> hex(const char (&text)[N]) {
  static_assert(N % 3 == 0);
  constexpr std::string_view kDigits = "0123456789ABCDEF";
  std::array<std::uint8_t, N / 3> bytes{};
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    const std::size_t high = kDigits.find(text[3 * i]);
    const std::size_t low = kDigits.find(text[3 * i + 1]);
    if (high >= kDigits.size() || low >= kDigits.size() || text[3 * i + 2] > ' ') {
      throw "not a hex byte";
    }
    bytes[i] = static_cast<std::uint8_t>(high << 4 | low);
  }
  return bytes;
}

}  // namespace tq4
