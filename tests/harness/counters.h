// What a connection counts: its request and answer sequence numbers and its PDU reference.
#pragma once

#include <cstdint>
#include <ostream>

namespace tq4::test {

struct Counters {
  std::uint16_t request = 0;
  std::uint16_t answer = 0;
  std::uint16_t reference = 0;

  bool operator==(const Counters&) const = default;
  // After that many more exchanges, and that many more answers beside them.
  [[nodiscard]] Counters advancedBy(int exchanges, int answers = 0) const;
};

// Those of the connection with this id.
Counters countersOf(int id);

void PrintTo(const Counters& counters, std::ostream* out);

}  // namespace tq4::test
