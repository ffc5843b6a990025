// The operands of test jobs.
#include <algorithm>

#include "sim/cpu/jobs.h"

namespace tq4::sim {
namespace {

struct Operand {
  Cells cells;
  std::optional<unsigned> bit;
};

// The first byte holds the area in its high half and the width in its low half.
Operand resolve(State& state, View operand) {
  static const std::map<int, Area> kAreas{{0x0, Area::Flags},       {0x1, Area::Inputs},      {0x2, Area::Outputs},
                                          {0x3, Area::Peripherals}, {0x4, Area::Peripherals}, {0x5, Area::Timers},
                                          {0x6, Area::Counters},    {0x7, Area::Db},          {0xB, Area::Db}};
  constexpr std::size_t kBytesByWidth[] = {0, 1, 2, 4, 2};
  const auto area = kAreas.find(operand[0] >> 4);
  const std::size_t width = operand[0] & 0x0FU;
  if (area == kAreas.end() || width >= std::size(kBytesByWidth)) {
    return {{Access::NoSuchObject, {}}, {}};
  }
  const Address address{area->second, wordAt(operand, 4), wordAt(operand, 2)};
  if (width == 0) {
    return {state.locate(address, 1), operand[1] % 8U};
  }
  return {state.locate(address, kBytesByWidth[width] * operand[1]), {}};
}

View operandAt(View list, std::size_t index) { return slice(list, 2 + index * kOperandSize, kOperandSize); }

// Test jobs know only one way of saying no.
Access store(const Operand& operand, View value) {
  const std::span<std::uint8_t> target = operand.cells.bytes;
  if (operand.cells.access != Access::Granted || value.size() != target.size()) {
    return Access::NoSuchObject;
  }
  if (operand.bit) {
    target[0] = static_cast<std::uint8_t>((target[0] & ~(1U << *operand.bit)) | (value[0] & 1U) << *operand.bit);
  } else {
    std::copy(value.begin(), value.end(), target.begin());
  }
  return Access::Granted;
}

}  // namespace

void appendOperandValue(Builder& result, State& state, View operand) {
  const Operand found = resolve(state, operand);
  if (found.cells.access != Access::Granted) {
    result.word(0x0A00).word(0);
  } else if (found.bit) {
    result.word(0xFF09).word(1).byte(found.cells.bytes[0] >> *found.bit & 1U).padToEven();
  } else {
    result.word(0xFF09).word(found.cells.bytes.size()).append(found.cells.bytes).padToEven();
  }
}

Buffer variableStatus(State& state, const Order& order) {
  const std::size_t count = wordAt(order.data, 0);
  Builder result;
  result.word(count);
  for (std::size_t index = 0; index < count; ++index) {
    appendOperandValue(result, state, operandAt(order.data, index));
  }
  return result;
}

// The values follow the operands, each behind two bytes of type and two of length.
Buffer variableControl(State& state, const Order& order) {
  const std::size_t count = wordAt(order.data, 0);
  Builder result;
  result.word(count);
  std::size_t position = 2 + count * kOperandSize;
  for (std::size_t index = 0; index < count; ++index) {
    const View value = slice(order.data, position + 4, wordAt(order.data, position + 2));
    result.byte(static_cast<std::uint8_t>(store(resolve(state, operandAt(order.data, index)), value)));
    position += 4 + value.size() + value.size() % 2;
  }
  return result.padToEven();
}

}  // namespace tq4::sim
