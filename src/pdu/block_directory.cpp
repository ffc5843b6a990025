#include "pdu/block_directory.h"

#include "pdu/data_part.h"

namespace tq4::pdu {
namespace {

constexpr std::size_t kEntrySize = 4;

}  // namespace

std::optional<BlockCounts> Auswerten_AnzahlBausteineImAG(Bytes answer) {
  using enum BlockType;
  BlockCounts counts{{{OB, 0}, {FB, 0}, {FC, 0}, {DB, 0}, {SDB, 0}, {SFC, 0}, {SFB, 0}}};
  // The CPU announces exactly its seven entries: any other length, 0 as well, gives no counts.
  const std::optional<DataPart> data = dataPartOf(answer);
  if (!data || data->announcedLength != counts.size() * kEntrySize) {
    return std::nullopt;
  }
  ByteReader in{data->payload()};
  for (BlockCount& entry : counts) {
    if (in.u16() != agCodeOf(entry.type)) {
      return std::nullopt;
    }
    entry.count = in.u16();
  }
  return in.ok() ? std::optional{counts} : std::nullopt;
}

std::optional<std::vector<std::uint16_t>> Auswerten_BausteineEinesTypsImAG(Bytes answer) {
  constexpr std::uint16_t kUnlistedFlagsAndLanguage = 0x2400;

  const std::optional<DataPart> data = dataPartOf(answer);
  if (!data) {
    return std::nullopt;
  }
  std::vector<std::uint16_t> numbers;
  ByteReader in{data->rest};
  while (in.remaining() >= kEntrySize) {
    const std::uint16_t number = in.u16();
    if (in.u16() != kUnlistedFlagsAndLanguage) {
      numbers.push_back(number);
    }
  }
  return numbers;
}

}  // namespace tq4::pdu
