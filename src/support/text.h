// Texts on their way into a host's buffer, and numbers as text.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace tq4 {

// Copies as much of the text as fits and terminates it. False when it was cut, or when there is no room at all.
bool copyText(std::span<char> target, std::string_view text);

// The text in a fixed field: up to its terminator, or the whole field when it has none.
std::string_view textIn(std::span<const char> field);

// A number with zeros in front up to that many digits; hex digits are upper case.
std::string decimalText(std::uint32_t value, std::size_t digits);
std::string hexText(std::uint32_t value, std::size_t digits);

// The decimal number at the start of the text, behind any white space and a sign. One that is too large saturates.
std::optional<long long> leadingDecimal(const std::string& text);

// A UTF-8 text of these sources in the host's code page 1252. Serves the letters up to U+00FF, which is all they hold.
std::string toHostText(std::string_view utf8);

}  // namespace tq4
