// The form in which a password travels: 8 bytes, each chained to the one two places before it.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "pdu/requests.h"

namespace tq4::pdu {

// The key that a CPU expects.
constexpr std::uint8_t kPasswordKey = 0x55;

// The text is cut or padded with blanks to 8 characters.
std::array<std::uint8_t, Password::extent> S7_PasswortStringToBin(std::string_view text, std::uint8_t key);
// Always 8 characters.
std::string S7_PasswortBinToString(Password encoded, std::uint8_t key);

}  // namespace tq4::pdu
