// SDB 32768, the small block that names the archive in a CPU.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "archive/block_frame.h"

namespace tq4::archive {

constexpr std::uint16_t kDescriptorBlock = 32768;
constexpr std::size_t kLongestDescriptor = 938;

struct Texts {
  std::string_view first;
  std::string_view second;
  std::string_view extension;
};

struct Description {
  Texts texts;
  std::uint32_t archiveSize;
  pdu::TimeStamp made;
};

// False when a text has more than 251 characters.
bool Archiv_SDB32768Zusammenstellen(Form form, const Description& description, ByteWriter& image);

// The extension that the archive's file had: up to three characters. The PLC chooses them, so one that is empty or
// could make a file name mean another place counts as none.
std::optional<std::string> Archiv_SDB32768DateiendungErmitteln(Bytes image);

}  // namespace tq4::archive
