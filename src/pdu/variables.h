// The read-variable and write-variable jobs.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>

#include "support/bytes.h"

namespace tq4::pdu {

// An item is an ANY address: 10, transport size, count (2), DB number (2), area, bit address (3).
constexpr std::size_t kItemSize = 10;
constexpr std::size_t kMaxVariableJobSize = 1500;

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
