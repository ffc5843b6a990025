/*
 * Resolves addresses to spans over the state's own bytes, so that writing through a granted span
 * changes the CPU's memory, and switches the mode.
 */
#include "sim/cpu/state.h"

namespace tq4::sim {

Cells State::locate(Address address, std::size_t count) {
  std::span<std::uint8_t> area;
  // A missing data block falls through to `areas`, which by default holds no Db, and ends as
  // NoSuchObject.
  if (const auto block = blocks.find({BlockType::DB, address.db}); address.area == Area::Db && block != blocks.end()) {
    area = valuesOf(block->second);
  } else if (const auto found = areas.find(address.area); found != areas.end()) {
    area = found->second;
  } else {
    return {Access::NoSuchObject, {}};
  }

  const bool words = address.area == Area::Timers || address.area == Area::Counters;
  // T 3 starts at byte 6, whereas `count` is in bytes already.
  const std::size_t offset = words ? 2 * address.index : address.index;
  if (offset + count > area.size()) {
    return {Access::OutOfRange, {}};
  }
  return {Access::Granted, area.subspan(offset, count)};
}

void State::changeMode(Mode next) {
  constexpr std::uint16_t kStartupToRun = 0x4302;
  constexpr std::uint16_t kStoppedByOperator = 0x4304;
  mode = next;
  diagnosticBuffer.insert(diagnosticBuffer.begin(), next == Mode::Run ? kStartupToRun : kStoppedByOperator);
}

}  // namespace tq4::sim
