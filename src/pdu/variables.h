// The read-variable and write-variable jobs.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>

#include "support/bytes.h"

namespace tq4::pdu {

constexpr std::size_t kItemSize = 10;
constexpr std::size_t kMaxVariableJobSize = 1500;

enum class Area : std::uint8_t {
  Counters = 0x1C,
  Timers = 0x1D,
  Peripherals = 0x80,
  Inputs = 0x81,
  Outputs = 0x82,
  Flags = 0x83,
  DataBlock = 0x84,
};

// Timers and counters are words that go by number; all other areas are bytes that go by address.
constexpr bool isNumbered(Area area) { return area == Area::Timers || area == Area::Counters; }
constexpr std::size_t elementSize(Area area) { return isNumbered(area) ? 2 : 1; }

// A run of elements, or one bit of the first.
struct Item {
  Area area;
  std::uint16_t db = 0;
  std::uint32_t first = 0;
  std::uint32_t count = 0;
  std::optional<std::uint8_t> bit;

  [[nodiscard]] constexpr std::size_t dataSize() const { return count * elementSize(area); }
};

// The kItemSize bytes of its ANY address.
void writeItem(const Item& item, ByteWriter& items);
// The reverse, for an address of whole bytes; none for any other.
std::optional<Item> readByteItem(Bytes address);
// Its entry in the data part of a write, behind the fill byte that the previous entry may need.
void writeDataItem(const Item& item, Bytes values, ByteWriter& data);

// One entry in the data part of a read's answer.
struct DataItem {
  bool accepted;
  std::uint8_t transportSize;
  Bytes values;

  // Whether the PLC has delivered what an Item asks for, rather than a refusal or some typed value.
  [[nodiscard]] bool holdsBytes() const;
};

DataItem readDataItem(ByteReader& data);

struct VariableJob {
  enum Function : std::uint8_t { Read = 0x04, Write = 0x05 };

  Function function;
  Bytes items;  // kItemSize bytes each
  Bytes data;   // the data part of a write

  [[nodiscard]] std::size_t itemCount() const { return items.size() / kItemSize; }
  [[nodiscard]] std::size_t size() const;
};

// Variable jobs carry PDU reference 0.
void writeRequest(const VariableJob& job, ByteWriter& request);

// The data part of an ack-data answer, provided that it answers this very job: the same function and item count, and
// for each item a return code and, where a read was accepted, as many bytes as were asked for.
std::optional<Bytes> dataOfAnswer(const VariableJob& job, Bytes answer);

}  // namespace tq4::pdu
