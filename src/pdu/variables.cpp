#include "pdu/variables.h"

#include "pdu/header.h"
#include "support/hex_literal.h"

namespace tq4::pdu {
namespace {

constexpr auto kJobStart = hex("32 01 00 00 00 00");
constexpr auto kItemHead = hex("12 0A");
constexpr std::size_t kParameterHeadSize = 2;  // function and item count

std::size_t parameterLength(const VariableJob& job) {
  return kParameterHeadSize + job.itemCount() * (kItemHead.size() + kItemSize);
}

// None for a transport size that only the host knows.
std::optional<std::size_t> bytesAskedFor(Bytes item) {
  ByteReader in{item};
  const std::size_t count = in.u16At(2);
  switch (in.u8At(1)) {
    case 0x01:  // BOOL
    case 0x02:  // BYTE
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

// Bits, bytes and integers state their length in bits; everything else in bytes.
std::size_t bytesDelivered(std::uint8_t transportSize, std::size_t length) {
  return transportSize >= 0x03 && transportSize <= 0x05 ? (length + 7) / 8 : length;
}

bool holdsWhatWasAskedFor(Bytes items, Bytes data) {
  ByteReader asked{items};
  ByteReader in{data};
  while (asked.remaining() >= kItemSize) {
    const std::optional<std::size_t> wanted = bytesAskedFor(asked.bytes(kItemSize));
    const bool accepted = in.u8() == kItemOk;
    const std::uint8_t transportSize = in.u8();
    const std::size_t count = bytesDelivered(transportSize, in.u16());
    if (!accepted) {
      continue;
    }
    if (count != wanted.value_or(count)) {
      return false;
    }
    // A fill byte keeps the next item on an even offset; behind the last item it is optional.
    in.skip(count);
    in.skip(std::min(count % 2, in.remaining()));
  }
  return in.ok() && in.remaining() == 0;
}

}  // namespace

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
