#include "pdu/variables.h"

#include "pdu/header.h"
#include "support/hex_literal.h"

namespace tq4::pdu {
namespace {

constexpr auto kJobStart = hex("32 01 00 00 00 00");
constexpr auto kItemHead = hex("12 0A");
constexpr std::size_t kParameterHeadSize = 2;  // function and item count
constexpr std::uint8_t kAnySyntax = 0x10;

// Transport sizes in an item
constexpr std::uint8_t kBool = 0x01;
constexpr std::uint8_t kByte = 0x02;

// Transport sizes in a data part. The first three state their length in bits, all others in bytes.
constexpr std::uint8_t kBitData = 0x03;
constexpr std::uint8_t kByteData = 0x04;
constexpr std::uint8_t kIntegerData = 0x05;
constexpr std::uint8_t kOctetData = 0x09;

std::size_t parameterLength(const VariableJob& job) {
  return kParameterHeadSize + job.itemCount() * (kItemHead.size() + kItemSize);
}

// None for a transport size that only the host knows.
std::optional<std::size_t> bytesAskedFor(Bytes item) {
  ByteReader in{item};
  const std::size_t count = in.u16At(2);
  switch (in.u8At(1)) {
    case kBool:
    case kByte:
    case 0x03:  // CHAR
      return count;
    case 0x04:  // WORD
    case 0x05:  // INT
    case 0x1C:  // COUNTER
    case 0x1D:  // TIMER
      return 2 * count;
    case 0x06:  // DWORD
    case 0x07:  // DINT
    case 0x08:  // REAL
      return 4 * count;
    default: return std::nullopt;
  }
}

bool holdsWhatWasAskedFor(Bytes items, Bytes data) {
  ByteReader asked{items};
  ByteReader in{data};
  while (asked.remaining() >= kItemSize) {
    const std::optional<std::size_t> wanted = bytesAskedFor(asked.bytes(kItemSize));
    const DataItem entry = readDataItem(in);
    if (entry.accepted && wanted && entry.values.size() != *wanted) {
      return false;
    }
  }
  return in.ok() && in.remaining() == 0;
}

}  // namespace

void writeItem(const Item& item, ByteWriter& items) {
  const auto area = static_cast<std::uint8_t>(item.area);
  const bool numbered = isNumbered(item.area);
  const std::uint8_t unnumberedSize = item.bit ? kBool : kByte;
  const std::uint32_t address = numbered ? item.first : item.first * 8 + item.bit.value_or(0);
  items.u8(kAnySyntax).u8(numbered ? area : unnumberedSize).u16(item.count).u16(item.db);
  items.u32(std::uint32_t{area} << 24 | address);
}

std::optional<Item> readByteItem(Bytes address) {
  ByteReader in{address};
  const std::uint32_t bitAddress = in.u32At(6) & 0xFFFFFFU;
  const Item item{.area = Area{in.u8At(6)}, .db = in.u16At(4), .first = bitAddress / 8, .count = in.u16At(2)};
  const bool wholeBytes = in.u8At(0) == kAnySyntax && in.u8At(1) == kByte && bitAddress % 8 == 0;
  return in.ok() && wholeBytes && !isNumbered(item.area) ? std::optional{item} : std::nullopt;
}

void writeDataItem(const Item& item, Bytes values, ByteWriter& data) {
  data.fill(data.size() % 2).u8(kItemOk);
  if (item.bit) {
    data.u8(kBitData).u16(1);
  } else if (isNumbered(item.area)) {
    data.u8(kOctetData).u16(values.size());
  } else {
    data.u8(kByteData).u16(values.size() * 8);
  }
  data.bytes(values);
}

bool DataItem::holdsBytes() const { return accepted && (transportSize == kByteData || transportSize == kOctetData); }

DataItem readDataItem(ByteReader& data) {
  DataItem entry{};
  entry.accepted = data.u8() == kItemOk;
  entry.transportSize = data.u8();
  std::size_t length = data.u16();
  if (!entry.accepted) {
    // A refusal may state a length and still bring no data.
    data.skip(std::min(length, data.remaining()));
  } else {
    const bool inBits = entry.transportSize >= kBitData && entry.transportSize <= kIntegerData;
    length = inBits ? (length + 7) / 8 : length;
    entry.values = data.bytes(length);
  }
  // A fill byte keeps the next entry on an even offset; behind the last one it is optional.
  data.skip(std::min(length % 2, data.remaining()));
  return entry;
}

std::size_t VariableJob::size() const { return kHeaderSize + parameterLength(*this) + data.size(); }

void writeRequest(const VariableJob& job, ByteWriter& request) {
  request.bytes(kJobStart).u16(parameterLength(job)).u16(job.data.size()).u8(job.function).u8(job.itemCount());
  for (ByteReader items{job.items}; items.remaining() >= kItemSize;) {
    request.bytes(kItemHead).bytes(items.bytes(kItemSize));
  }
  request.bytes(job.data);
}

std::optional<Bytes> dataOfAnswer(const VariableJob& job, Bytes answer) {
  ByteReader in{answer};
  const Bytes data = in.bytesAt(kAckHeaderSize + kParameterHeadSize, in.u16At(kDataLength));
  if (!in.ok() || in.u8At(kAckFunction) != job.function || in.u8At(kAckFunction + 1) != job.itemCount()) {
    return std::nullopt;
  }
  const bool complete =
      job.function == VariableJob::Read ? holdsWhatWasAskedFor(job.items, data) : data.size() == job.itemCount();
  return complete ? std::optional{data} : std::nullopt;
}

}  // namespace tq4::pdu
