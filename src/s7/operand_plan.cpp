#include "s7/operand_plan.h"

#include <algorithm>

namespace tq4 {

using pdu::Area;

std::optional<Area> Operanden_BereichskennungErmitteln(std::uint32_t code) {
  constexpr unsigned kBit = 0;
  constexpr unsigned kDoubleWord = 3;
  constexpr unsigned kNumbered = 4;

  const unsigned width = code >> 8 & 0xF;
  const auto onlyIf = [code](bool valid, Area area) {
    return valid && lowByte(code) == 0x01 ? std::optional{area} : std::nullopt;
  };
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

void OperandPlan::clear() {
  groups_.clear();
  ranges_.clear();
}

std::optional<std::uint32_t> OperandPlan::groupOf(const pdu::Item& operand) {
  const auto matches = [&](OperandenGruppe group) { return group.area == operand.area && group.db == operand.db; };
  std::uint8_t& hint = groupHints_[lowByte(operand.db)];
  if (hint >= groups_.size() || !matches(groups_[hint])) {
    const std::size_t index = std::find_if(groups_.begin(), groups_.end(), matches) - groups_.begin();
    if (index == kMaxGroups) {
      return std::nullopt;
    }
    if (index == groups_.size()) {
      groups_.push_back({operand.area, operand.db});
    }
    hint = lowByte(index);
  }
  return hint;
}

bool OperandPlan::add(const pdu::Item& operand) {
  const std::optional<std::uint32_t> group = groupOf(operand);
  if (group) {
    ranges_.push_back({*group << 16 | operand.first, operand.count, static_cast<std::uint32_t>(ranges_.size())});
  }
  return group.has_value();
}

void OperandPlan::build(Limits limits) {
  const auto byAddress = [](const Range& a, const Range& b) { return a.groupAndFirst < b.groupAndFirst; };
  if (!std::is_sorted(ranges_.begin(), ranges_.end(), byAddress)) {
    std::sort(ranges_.begin(), ranges_.end(), byAddress);
  }
  items_.clear();
  offsets_.resize(ranges_.size());

  std::size_t dataSize = 0;
  for (const Range& range : ranges_) {
    const OperandenGruppe group = groups_[range.groupAndFirst >> 16];
    const std::uint32_t first = range.groupAndFirst & 0xFFFF;
    const std::uint32_t end = first + range.count;
    const std::size_t unit = pdu::elementSize(group.area);
    const auto longest = static_cast<std::uint32_t>(limits.itemSize / unit);

    // The last item is the only one that can still grow, and only within its own group.
    bool open = !items_.empty() && items_.back().area == group.area && items_.back().db == group.db;
    std::uint32_t covered = open ? items_.back().first + items_.back().count : 0;
    while (covered < end) {
      const std::uint32_t next = std::max(first, covered);
      if (!open || (next - covered) * unit > limits.gap || next - items_.back().first >= longest) {
        items_.push_back({group.area, group.db, next});
        covered = next;
        open = true;
      }
      pdu::Item& item = items_.back();
      item.count = std::min(end - item.first, longest);
      dataSize += (item.first + item.count - covered) * unit;
      covered = item.first + item.count;
    }
    // Everything from the operand's start up to `covered` is in the data without a hole.
    offsets_[range.operand] = dataSize - (covered - first) * unit;
  }
  data_.assign(dataSize, 0);
}

}  // namespace tq4
