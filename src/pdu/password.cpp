#include "pdu/password.h"

namespace tq4::pdu {
namespace {

std::uint8_t maskOf(std::size_t position, Password encoded, std::uint8_t key) {
  return position < 2 ? key : static_cast<std::uint8_t>(key ^ encoded[position - 2]);
}

}  // namespace

std::array<std::uint8_t, Password::extent> S7_PasswortStringToBin(std::string_view text, std::uint8_t key) {
  std::array<std::uint8_t, Password::extent> encoded{};
  for (std::size_t i = 0; i < encoded.size(); ++i) {
    encoded[i] = static_cast<std::uint8_t>((i < text.size() ? text[i] : ' ') ^ maskOf(i, encoded, key));
  }
  return encoded;
}

std::string S7_PasswortBinToString(Password encoded, std::uint8_t key) {
  std::string text;
  for (std::size_t i = 0; i < encoded.size(); ++i) {
    text += static_cast<char>(encoded[i] ^ maskOf(i, encoded, key));
  }
  return text;
}

}  // namespace tq4::pdu
