// A WLD file is the image of a memory card: whole block images, one behind the other, and perhaps padding.
// Every function returns 0 or an error word.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "pdu/block_names.h"
#include "pdu/error_words.h"
#include "support/bytes.h"

namespace tq4::wld {

constexpr ErrorWord kBlockTooBig = 709;
constexpr ErrorWord kFileFailure = 710;
constexpr ErrorWord kNotInFile = 711;
constexpr ErrorWord kNoWldFile = 716;

struct ImageHead {
  pdu::ThreeByteId block;
  std::uint32_t length;  // of the whole image
};

// None unless the bytes begin with the head of an image.
std::optional<ImageHead> headOf(Bytes image);

// The first image of that block, of at most 65,535 bytes.
ErrorWord WLD_BausteinLesen(std::string_view fileName, const pdu::ThreeByteId& block, std::vector<std::uint8_t>& image);
ErrorWord WLD_BausteinVorhanden(std::string_view fileName, const pdu::ThreeByteId& block, bool& present);
ErrorWord WLD_DBNummernAuflisten(std::string_view fileName, std::vector<std::uint16_t>& numbers);

// Puts the image directly behind the last one, creating the file if there is none. A failure leaves all as it was.
ErrorWord WLD_BausteinAnhaengen(std::string_view fileName, Bytes image);

}  // namespace tq4::wld
