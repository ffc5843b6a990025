#include "s7/operand_plan.h"

#include <algorithm>

namespace tq4 {

using pdu::Area;

namespace {

constexpr std::optional<Area> areaOfCode(std::uint32_t code) {
  constexpr unsigned kBit = 0;
  constexpr unsigned kDoubleWord = 3;
  constexpr unsigned kNumbered = 4;

  const unsigned width = code >> 8 & 0xF;
  const auto onlyIf = [](bool valid, Area area) { return valid ? std::optional{area} : std::nullopt; };
  switch (code >> 12 & 0xF) {
    case 0: return onlyIf(width <= kDoubleWord, Area::Flags);
    case 1: return onlyIf(width <= kDoubleWord, Area::Inputs);
    case 2: return onlyIf(width <= kDoubleWord, Area::Outputs);
    case 3:
    case 4: return onlyIf(width != kBit && width <= kDoubleWord, Area::Peripherals);
    case 5: return onlyIf(width == kNumbered, Area::Timers);
    case 6: return onlyIf(width == kNumbered, Area::Counters);
    case 7: return onlyIf(width <= kDoubleWord, Area::DataBlock);
    default: return std::nullopt;
  }
}

}  // namespace

constinit const std::array<std::uint8_t, 256> detail::kAreaOfCode = [] {
  std::array<std::uint8_t, 256> areas{};
  for (std::uint32_t digits = 0; digits < areas.size(); ++digits) {
    const std::optional<Area> area = areaOfCode(digits << 8);
    areas[digits] = area ? static_cast<std::uint8_t>(*area) : 0;
  }
  return areas;
}();

void OperandPlan::clear() {
  for (const OperandenGruppe& group : groups_) {
    slots_[group.slot] = 0;
  }
  groups_.clear();
  entries_.clear();
}

// True when the order of the last plan sorts this one's operands too, as it does when a host gives the same list again.
bool OperandPlan::staysSorted() const {
  if (order_.size() != entries_.size()) {
    return false;
  }
  // The order holds each number once, so rising entries in it are these operands, sorted.
  for (std::size_t i = 1; i < order_.size(); ++i) {
    if (entries_[order_[i - 1]] >= entries_[order_[i]]) {
      return false;
    }
  }
  return true;
}

// A counting sort by group keeps the list order within each group, which a group that came by address needs no more.
void OperandPlan::sortByGroupAndAddress() {
  std::uint32_t begin = 0;
  for (OperandenGruppe& group : groups_) {
    group.end = begin;
    begin += group.size;
  }
  order_.resize(entries_.size());
  for (std::uint32_t operand = 0; operand < entries_.size(); ++operand) {
    order_[groups_[Entry::group(entries_[operand])].end++] = operand;
  }
  const auto byEntry = [this](std::uint32_t a, std::uint32_t b) { return entries_[a] < entries_[b]; };
  begin = 0;
  for (const OperandenGruppe& group : groups_) {
    const auto part = std::span{order_}.subspan(begin, group.size);
    if (!std::is_sorted(part.begin(), part.end(), byEntry)) {
      std::sort(part.begin(), part.end(), byEntry);
    }
    begin = group.end;
  }
}

void OperandPlan::build(Limits limits) {
  if (!staysSorted()) {
    sortByGroupAndAddress();
  }
  items_.clear();

  std::size_t dataSize = 0;
  auto operand = order_.begin();
  for (const OperandenGruppe& group : groups_) {
    const auto area = static_cast<Area>(lowByte(group.key));
    const auto db = static_cast<std::uint16_t>(group.key >> 8);
    const auto unit = static_cast<std::uint32_t>(pdu::elementSize(area));
    const auto longest = static_cast<std::uint32_t>(limits.itemSize / unit);

    // Only the group's last item can still grow, from `first` up to `covered`.
    bool open = false;
    std::uint32_t first = 0;
    std::uint32_t covered = 0;
    for (const auto groupEnd = operand + group.size; operand != groupEnd; ++operand) {
      const std::uint64_t entry = entries_[*operand];
      const std::uint32_t start = Entry::first(entry);
      const std::uint32_t end = start + Entry::count(entry);
      while (covered < end) {
        const std::uint32_t next = std::max(start, covered);
        if (!open || (next - covered) * unit > limits.gap || next - first >= longest) {
          if (open) {
            items_.push_back({area, db, first, covered - first});
          }
          first = next;
          covered = next;
          open = true;
        }
        const std::uint32_t itemEnd = std::min(end, first + longest);
        dataSize += (itemEnd - covered) * unit;
        covered = itemEnd;
      }
      // Everything from the operand's start up to `covered` is in the data without a hole.
      entries_[*operand] = dataSize - (covered - start) * unit;
    }
    if (open) {
      items_.push_back({area, db, first, covered - first});
    }
  }
  data_.assign(dataSize, 0);
}

}  // namespace tq4
