// The texts and operand abbreviations of the user's language. There is one language: English, with German mnemonics.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace tq4 {

// Every text fits a buffer of this size, with its terminator.
constexpr std::size_t kLanguageTextSize = 128;

// The texts of the communication library and those of the S7 application. Empty for a number without a text.
std::string_view SPR_StrMPI(std::uint32_t number);
std::string_view SPR_StrS7App(std::uint32_t number);

constexpr std::string_view SPR_GetOperand_EB() { return "EB"; }
constexpr std::string_view SPR_GetOperand_EW() { return "EW"; }
constexpr std::string_view SPR_GetOperand_ED() { return "ED"; }
constexpr std::string_view SPR_GetOperand_AB() { return "AB"; }
constexpr std::string_view SPR_GetOperand_AW() { return "AW"; }
constexpr std::string_view SPR_GetOperand_AD() { return "AD"; }
constexpr std::string_view SPR_GetOperand_Z() { return "Z"; }

}  // namespace tq4
