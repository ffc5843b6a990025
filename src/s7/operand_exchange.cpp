#include "s7/operand_exchange.h"

namespace tq4 {
namespace {

using Items = std::span<const pdu::Item>;
using Buffer = ByteBuffer<pdu::kMaxVariableJobSize>;

constexpr std::size_t kJobHeadSize = 12;
constexpr std::size_t kAddressSize = 12;

// The sizes of the PDU that carries the data: the answer of a read, the request of a write.
struct Direction {
  std::size_t head;
  std::size_t reserve;  // what the filling leaves free of the PDU size, the head included
  std::size_t perItem;
};

constexpr Direction kRead{.head = 14, .reserve = 20, .perItem = pdu::kDataItemHeadSize};
constexpr Direction kWrite{.head = kJobHeadSize, .reserve = 18, .perItem = kAddressSize + pdu::kDataItemHeadSize};

// Takes the leading items that go into one request, at least one, and writes their addresses.
Items takeBatch(Items& items, const Direction& direction, Batching batching, ByteWriter& addresses) {
  std::size_t count = 0;
  std::size_t counted = direction.reserve;
  std::size_t actual = direction.head;
  for (const pdu::Item& item : items) {
    const std::size_t size = direction.perItem + item.dataSize();
    const bool last = count + 1 == items.size();
    counted += size + (batching.fillBytes == FillBytes::Counted && !last ? size % 2 : 0);
    actual += actual % 2 + size;
    const bool full = kJobHeadSize + kAddressSize * count >= batching.pduSize;
    if (count != 0 && (full || counted > batching.pduSize || actual > batching.pduSize)) {
      break;
    }
    pdu::writeItem(item, addresses);
    ++count;
  }
  const Items batch = items.first(count);
  items = items.subspan(count);
  return batch;
}

}  // namespace

ExchangeResult Operanden_LesenAustausch(TMPI_V2Class& connection, Items items, MutableBytes data, Batching batching) {
  std::optional<pdu::Item> rejected;
  ByteWriter values = ByteWriter::patching(data);
  std::size_t offset = 0;
  while (!items.empty() && !(rejected && batching.stopsAtRefusal)) {
    Buffer addresses;
    const Items batch = takeBatch(items, kRead, batching, addresses);

    Buffer answer;
    ErrorWord error = 0;
    if (connection.VariableLesen(addresses.written(), answer, error) != 0 || error != 0) {
      return {.failed = true, .rejected = rejected};
    }
    ByteReader entries{answer.written()};
    for (const pdu::Item& item : batch) {
      const pdu::DataItem entry = pdu::readDataItem(entries);
      if (entry.holdsBytes()) {
        values.bytesAt(offset, entry.values);
      } else {
        rejected = item;
      }
      offset += item.dataSize();
    }
  }
  return {.rejected = rejected};
}

ExchangeResult Operanden_SchreibenAustausch(TMPI_V2Class& connection, Items items, Bytes data, Batching batching) {
  std::optional<pdu::Item> rejected;
  ByteReader values{data};
  while (!items.empty() && !(rejected && batching.stopsAtRefusal)) {
    Buffer addresses;
    const Items batch = takeBatch(items, kWrite, batching, addresses);
    Buffer entries;
    for (const pdu::Item& item : batch) {
      pdu::writeDataItem(item, values.bytes(item.dataSize()), entries);
    }

    Buffer answer;
    ErrorWord error = 0;
    if (connection.VariableSchreiben(addresses.written(), entries.written(), answer, error) != 0 || error != 0) {
      return {.failed = true, .rejected = rejected};
    }
    ByteReader returnCodes{answer.written()};
    for (const pdu::Item& item : batch) {
      if (returnCodes.u8() != pdu::kItemOk) {
        rejected = item;
      }
    }
  }
  return {.rejected = rejected};
}

}  // namespace tq4
