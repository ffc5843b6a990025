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

// The area that an operand code 0xAW01 names (A: area, W: width, which does not count here).
std::optional<pdu::Area> Operanden_BereichskennungErmitteln(std::uint32_t code);

// Its vectors keep their room from one call to the next, so a plan that is used again allocates nothing.
class OperandPlan {
 public:
  static constexpr std::size_t kMaxGroups = 200;

  struct Limits {
    std::size_t gap;       // bytes between two operands that an item may take along
    std::size_t itemSize;  // bytes of data in an item
  };

  void clear();
  // Operands are numbered in the order in which they are added. False when this one would make one group too many:
  // there is a group for each area and each DB.
  bool add(const pdu::Item& operand);
  // Makes the items, group by group in the order of first use and by address within a group. Their data, all zero,
  // lie back to back.
  void build(Limits limits);

  [[nodiscard]] std::span<const pdu::Item> items() const { return items_; }
  [[nodiscard]] MutableBytes data() { return data_; }
  // The bytes of one operand, which may run from one item into the next.
  [[nodiscard]] MutableBytes dataOf(std::size_t operand, std::size_t size) {
    return data().subspan(offsets_[operand], size);
  }

 private:
  struct OperandenGruppe {
    pdu::Area area;
    std::uint16_t db;
  };
  struct Range {
    std::uint32_t groupAndFirst;  // the sort key
    std::uint32_t count;
    std::uint32_t operand;
  };

  std::optional<std::uint32_t> groupOf(const pdu::Item& operand);

  std::vector<OperandenGruppe> groups_;
  std::array<std::uint8_t, 256> groupHints_{};  // by the low byte of the DB number: the group last seen with it
  std::vector<Range> ranges_;
  std::vector<std::size_t> offsets_;
  std::vector<pdu::Item> items_;
  std::vector<std::uint8_t> data_;
};

}  // namespace tq4
