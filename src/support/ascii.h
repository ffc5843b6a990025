// Blanks and letter case in ASCII, whatever locale the host has set.
#pragma once

#include <string>
#include <string_view>

namespace tq4 {

std::string U_LeerzeichenEntfernen(std::string_view text);
std::string_view U_LeerzeichenAmAnfangEntfernen(std::string_view text);
std::string_view U_LeerzeichenAmEndeEntfernen(std::string_view text);

constexpr char upperCase(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }
std::string upperCase(std::string_view text);

constexpr bool isDigit(char c) { return c >= '0' && c <= '9'; }
constexpr bool isLetterOrDigit(char c) { return isDigit(c) || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

}  // namespace tq4
