// The head and the footer that make a system data block of an archive or of its descriptor.
#pragma once

#include <cstdint>

#include "pdu/block_image.h"
#include "pdu/block_names.h"
#include "pdu/date_time.h"
#include "support/bytes.h"
#include "support/hex_literal.h"

namespace tq4::archive {

// Where a block is bound for. The value is the length of the code part, with which the head ends.
enum class Form : std::uint8_t { LoadMemory = 2, MemoryCard = 6 };

constexpr std::size_t kContentLength = 28;

constexpr std::size_t codeLength(Form form) { return static_cast<std::size_t>(form); }
constexpr std::size_t headSize(Form form) { return pdu::image::kHeadSize + codeLength(form); }
constexpr Form formWithCodeLength(std::size_t length) {
  return length == codeLength(Form::MemoryCard) ? Form::MemoryCard : Form::LoadMemory;
}

inline constexpr pdu::TimeStamp kFixedTimeStamp = hex("04 EF 6D 80 12 2C");

// "STEP 7", filled up with blanks, and a fixed trailer.
inline constexpr auto kFooter =
    hex("53 54 45 50 20 37 20 20 20 20 20 20 20 20 20 20 20 20 20 20 20 20 20 20 00 00 "
        "13 6B 00 00 00 00 00 00 00 00");

constexpr std::size_t blockSize(Form form, std::size_t contentSize) {
  return headSize(form) + contentSize + kFooter.size();
}

inline pdu::SevenByteId sdbId(std::uint16_t number) {
  return pdu::sevenByteId(pdu::threeByteId(pdu::BlockType::SDB, number));
}

struct BlockHead {
  Form form;
  std::uint16_t number;
  std::size_t contentSize;  // all between head and footer
  pdu::TimeStamp made;
};

inline void writeHead(const BlockHead& head, ByteWriter& out) {
  out.bytes(hex("70 70 03 02 07 0B")).u16(head.number).u32(blockSize(head.form, head.contentSize));
  out.bytes(hex("80 00 00 00")).bytes(head.made).bytes(kFixedTimeStamp);
  out.u32(head.contentSize).u32(codeLength(head.form));
  out.u8(codeLength(head.form)).u8(0xFF).fill(codeLength(head.form) - 2);
}

}  // namespace tq4::archive
