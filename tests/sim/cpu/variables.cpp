// Read variable and write variable.
#include <algorithm>

#include "sim/cpu/services.h"

namespace tq4::sim {
namespace {

constexpr std::size_t kItemSize = 12;

// What an item of a request counts.
constexpr std::uint8_t kBitItem = 0x01;
constexpr std::uint8_t kByteItem = 0x02;

// How the length of a value is given.
constexpr std::uint8_t kOneBit = 0x03;
constexpr std::uint8_t kInBits = 0x04;
constexpr std::uint8_t kInBytes = 0x09;

struct Item {
  Cells cells;
  std::uint8_t lengthUnit;
  unsigned bit;
};

Item resolve(State& state, View item) {
  // The shift drops the fourth byte, the type, which is judged further down.
  if (dwordAt(item, 0) >> 8 != 0x120A10) {
    throw std::invalid_argument{"an item is not an S7ANY address"};
  }
  const std::uint8_t type = item[3];
  const std::size_t count = wordAt(item, 4);
  const auto area = static_cast<Area>(item[8]);
  const std::uint32_t address = dwordAt(item, 8) & 0xFFFFFF;
  // Except for timers and counters the address counts bits: 83 is byte 10, bit 3.
  const Address firstByte{area, address / 8, wordAt(item, 6)};

  if (area == Area::Timers || area == Area::Counters) {
    // Here the type has to repeat the area code, and the address is the plain number of the timer
    // or counter, each two bytes long.
    if (type == item[8]) {
      return {state.locate({area, address}, 2 * count), kInBytes, 0};
    }
  } else if (type == kBitItem && count == 1) {
    return {state.locate(firstByte, 1), kOneBit, address % 8};
  } else if (type == kByteItem && address % 8 == 0) {
    return {state.locate(firstByte, count), kInBits, 0};
  }
  // An item that cannot be served gets a code of its own instead of an exception, so the others in
  // the request are still carried out.
  return {{Access::TypeNotSupported, {}}, 0, 0};
}

std::vector<Item> itemsOf(Exchange& exchange) {
  const View parameter = exchange.request.parameter;
  const std::size_t count = byteAt(parameter, 1);
  // Three items need a parameter of exactly 2 + 3 * 12 = 38 bytes.
  if (count == 0 || parameter.size() != 2 + count * kItemSize) {
    throw std::invalid_argument{"the item count does not match the items"};
  }
  std::vector<Item> items;
  items.reserve(count);
  for (std::size_t index = 0; index < count; ++index) {
    items.push_back(resolve(exchange.state, slice(parameter, 2 + index * kItemSize, kItemSize)));
  }
  return items;
}

// Changes the target only once access, unit and size have all been found to agree; otherwise
// returns the code for this item and leaves the memory alone.
Access store(const Item& item, std::uint8_t lengthUnit, View value) {
  const std::span<std::uint8_t> target = item.cells.bytes;
  if (item.cells.access != Access::Granted) {
    return item.cells.access;
  }
  if (lengthUnit != item.lengthUnit || value.size() != target.size()) {
    return Access::TypeInconsistent;
  }
  if (lengthUnit == kOneBit) {
    // Only the addressed bit changes: with bit 3, 0xF0 and a value of 1 give 0xF8. The size check
    // above ensures that value[0] exists, as a bit item's target is one byte.
    target[0] = static_cast<std::uint8_t>((target[0] & ~(1U << item.bit)) | (value[0] & 1U) << item.bit);
  } else {
    std::copy(value.begin(), value.end(), target.begin());
  }
  return Access::Granted;
}

}  // namespace

void readVariables(Exchange& exchange) {
  Builder data;
  for (const Item& item : itemsOf(exchange)) {
    const View value = item.cells.bytes;
    // Padding comes before an item, not after it, so a value of odd size gets a fill byte only if
    // another item follows.
    data.padToEven().byte(static_cast<std::uint8_t>(item.cells.access));
    if (item.cells.access != Access::Granted) {
      data.byte(0).word(0);
    } else if (item.lengthUnit == kOneBit) {
      data.byte(kOneBit).word(1).byte(value[0] >> item.bit & 1U);
    } else {
      // Two flag bytes are announced as 16, one timer as 2.
      data.byte(item.lengthUnit).word(item.lengthUnit == kInBits ? 8 * value.size() : value.size()).append(value);
    }
  }
  exchange.answer(exchange.request.parameter.first(2), data);
}

void writeVariables(Exchange& exchange) {
  const View data = exchange.request.data;
  Builder returnCodes;
  std::size_t position = 0;
  for (const Item& item : itemsOf(exchange)) {
    // Mirrors the padding of a read answer: a one-byte value ends at 5, so the next head is looked
    // for at 6.
    position += position % 2;
    const std::uint8_t lengthUnit = byteAt(data, position + 1);
    const std::size_t length = wordAt(data, position + 2);
    // A single bit has length 1 and takes up one byte, so only lengths in bits are divided.
    const View value = slice(data, position + 4, lengthUnit == kInBits ? length / 8 : length);
    returnCodes.byte(static_cast<std::uint8_t>(store(item, lengthUnit, value)));
    position += 4 + value.size();
  }
  if (position != data.size()) {
    throw std::invalid_argument{"bytes follow the last value"};
  }
  exchange.answer(exchange.request.parameter.first(2), returnCodes);
}

}  // namespace tq4::sim
