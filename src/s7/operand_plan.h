// From operands to items: which runs of bytes are moved, and where each operand lies in their data.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "pdu/variables.h"

namespace tq4 {

namespace detail {
// By the two middle hex digits of an operand code: its area byte, or 0 for none.
extern const std::array<std::uint8_t, 256> kAreaOfCode;
}  // namespace detail

// The area that an operand code 0xAW01 names (A: area, W: width, which does not count here).
inline std::optional<pdu::Area> Operanden_BereichskennungErmitteln(std::uint32_t code) {
  const std::uint8_t area = detail::kAreaOfCode[code >> 8 & 0xFF];
  return area != 0 && lowByte(code) == 0x01 ? std::optional{static_cast<pdu::Area>(area)} : std::nullopt;
}

// Its vectors keep their room from one call to the next, so a plan that is used again allocates nothing. Its cost
// grows with the operands alone: a group is found by a hash of its area and DB; a host that gives the same list again
// finds it sorted as before, and else the operands are counted into their groups, of which only those that came out
// of order are sorted among themselves.
class OperandPlan {
 public:
  static constexpr std::size_t kMaxGroups = 200;
  static constexpr std::size_t kMaxOperands = std::size_t{1} << 20;

  struct Limits {
    std::size_t gap;       // bytes between two operands that an item may take along
    std::size_t itemSize;  // bytes of data in an item
  };

  void clear();
  // Operands are numbered in the order in which they are added, and each lies within its area. False when this one
  // would make one group too many (there is a group for each area and each DB), or one operand too many.
  bool add(const pdu::Item& operand) {
    if (entries_.size() == kMaxOperands) {
      return false;
    }
    const std::optional<std::uint32_t> group = groupOf(operand);
    if (!group) {
      return false;
    }
    ++groups_[*group].size;
    entries_.push_back(Entry::of(*group, operand, static_cast<std::uint32_t>(entries_.size())));
    return true;
  }
  // Makes the items, group by group in the order of first use and by address within a group. Their data, all zero,
  // lie back to back.
  void build(Limits limits);

  [[nodiscard]] std::span<const pdu::Item> items() const { return items_; }
  [[nodiscard]] MutableBytes data() { return data_; }
  // The bytes of one operand, which may run from one item into the next.
  [[nodiscard]] MutableBytes dataOf(std::size_t operand, std::size_t size) {
    return data().subspan(static_cast<std::size_t>(entries_[operand]), size);
  }

 private:
  // More than twice the groups, so that a search seldom passes more than one slot.
  static constexpr std::size_t kSlots = 512;

  struct OperandenGruppe {
    std::uint32_t key;      // area and DB
    std::uint32_t slot;     // where the hash keeps it
    std::uint32_t size;     // its operands
    std::uint32_t end = 0;  // in the operands by group: where the group's next one goes, and then where it ends
  };

  // An operand in one number that orders by group, then address: 8 bits group, 16 bits address, 20 bits count and
  // 20 bits the operand's own number.
  struct Entry {
    static std::uint64_t of(std::uint32_t group, const pdu::Item& operand, std::uint32_t number) {
      return std::uint64_t{group} << 56 | std::uint64_t{operand.first} << 40 | std::uint64_t{operand.count} << 20 |
             number;
    }
    static std::uint32_t group(std::uint64_t entry) { return static_cast<std::uint32_t>(entry >> 56); }
    static std::uint32_t first(std::uint64_t entry) { return entry >> 40 & 0xFFFF; }
    static std::uint32_t count(std::uint64_t entry) { return entry >> 20 & 0xFFFFF; }
  };

  static std::uint32_t keyOf(const pdu::Item& operand) {
    return std::uint32_t{operand.db} << 8 | static_cast<std::uint8_t>(operand.area);
  }

  std::optional<std::uint32_t> groupOf(const pdu::Item& operand) {
    constexpr std::uint32_t kGolden = 0x9E3779B1;
    constexpr unsigned kSlotBits = 9;
    static_assert(kSlots == 1U << kSlotBits && kSlots > 2 * kMaxGroups && kMaxGroups < UINT8_MAX);

    const std::uint32_t key = keyOf(operand);
    for (std::uint32_t slot = key * kGolden >> (32 - kSlotBits);; slot = (slot + 1) % kSlots) {
      if (slots_[slot] == 0) {
        if (groups_.size() == kMaxGroups) {
          return std::nullopt;
        }
        groups_.push_back({key, slot, 0});
        slots_[slot] = lowByte(groups_.size());
        return static_cast<std::uint32_t>(groups_.size() - 1);
      }
      const std::uint32_t group = slots_[slot] - 1U;
      if (groups_[group].key == key) {
        return group;
      }
    }
  }
  [[nodiscard]] bool staysSorted() const;
  void sortByGroupAndAddress();

  std::vector<OperandenGruppe> groups_;
  std::array<std::uint8_t, kSlots> slots_{};  // 1 + the index of a group, or 0 for a free slot
  // In the order of the operands: each one's Entry, and once the items are made the offset of its data.
  std::vector<std::uint64_t> entries_;
  std::vector<std::uint32_t> order_;  // the operands' numbers by group and address
  std::vector<pdu::Item> items_;
  std::vector<std::uint8_t> data_;
};

}  // namespace tq4
