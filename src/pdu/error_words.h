// The error words that are not the business of one file alone. docs/error-words.md explains them all.
#pragma once

#include <cstdint>

namespace tq4 {

// 0 is success; the library's own words start at 500, those of the PLC (0x8xxx, 0xDxxx) pass through.
using ErrorWord = std::uint16_t;

namespace errors {

constexpr ErrorWord kJobRefused = 503;
constexpr ErrorWord kNoBlockInformation = 504;
constexpr ErrorWord kBlockStatusPending = 506;
constexpr ErrorWord kVariableStatusPending = 507;
constexpr ErrorWord kOutOfMemory = 508;
constexpr ErrorWord kCommunication = 509;
constexpr ErrorWord kBadArgument = 510;
constexpr ErrorWord kEvaluation = 511;
constexpr ErrorWord kUnknownIntroductionError = 518;
constexpr ErrorWord kVariableControlPending = 520;
constexpr ErrorWord kBufferTooSmall = 521;
constexpr ErrorWord kStatusEvaluation = 603;
constexpr ErrorWord kOperandUnavailable = 604;
constexpr ErrorWord kCancelled = 605;
constexpr ErrorWord kNotWritten = 706;
constexpr ErrorWord kNotRead = 708;
constexpr ErrorWord kTooManyItems = 721;
constexpr ErrorWord kBadWidth = 723;

constexpr ErrorWord kConnectRefused = 0x4116;
constexpr ErrorWord kWrongPlcState = 0x8402;
constexpr ErrorWord kWrongOperatingMode = 0xD081;
constexpr ErrorWord kNoSuchBlock = 0xD209;
constexpr ErrorWord kNotDeleted = 0xD210;
constexpr ErrorWord kNoSuchInformation = 0xD401;
constexpr ErrorWord kPasswordAlreadyGiven = 0xD603;

}  // namespace errors
}  // namespace tq4
