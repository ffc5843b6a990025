// The head of a block image, as it is downloaded, uploaded and kept in WLD files.
#pragma once

#include <cstddef>
#include <cstdint>

namespace tq4::pdu::image {

// The first word of every image.
constexpr std::uint16_t kMark = 0x7070;

constexpr std::size_t kBlockId = 5;     // type and number
constexpr std::size_t kLoadLength = 8;  // of the whole image
constexpr std::size_t kLongCodeLength = 32;
constexpr std::size_t kCodeLength = 34;
constexpr std::size_t kHeadSize = 36;  // the code follows

}  // namespace tq4::pdu::image
