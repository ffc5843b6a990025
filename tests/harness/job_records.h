// The records and the pushes of status and control jobs, for tests.
#pragma once

#include <span>
#include <vector>

#include "harness/hex.h"
#include "support/bytes.h"

namespace tq4::test {

// Records, and the array of pointers to them that a host passes.
template <class Record>
class Records {
 public:
  explicit Records(std::vector<Record> records) : records_{std::move(records)} {
    for (Record& record : records_) {
      pointers_.push_back(&record);
    }
  }
  Records(const Records&) = delete;

  Record& operator[](std::size_t index) { return records_.at(index); }
  Record** data() { return pointers_.data(); }
  [[nodiscard]] short count() const { return static_cast<short>(records_.size()); }
  operator std::span<Record* const>() const { return pointers_; }  // NOLINT(google-explicit-constructor)

  template <class Field>
  [[nodiscard]] std::vector<Field> field(Field Record::*member) const {
    std::vector<Field> values;
    for (const Record& record : records_) {
      values.push_back(record.*member);
    }
    return values;
  }

 private:
  std::vector<Record> records_;
  std::vector<Record*> pointers_;
};

// What the transports keep in front of a PDU.
constexpr std::size_t kPrefixes[] = {0, 2, 3, 6};

// A push whose prefix, sequence number and data unit reference look like the FF 09 that opens a data part.
inline std::vector<std::uint8_t> pushOf(std::size_t prefix, std::string_view dataAsHex) {
  const std::vector<std::uint8_t> data = hex(dataAsHex);
  ByteBuffer<500> push{Bytes{hex("FF09 FF09 FF09")}.first(prefix)};
  push.bytes(hex("3207 0000 0000 000C")).u16(data.size() + 12).bytes(hex("0001120812 01 02 FF 09 00 0000 FF09"));
  push.u16(data.size() + 8).u16(4).u16(data.size()).bytes(hex("01000001")).bytes(data);
  return {push.written().begin(), push.written().end()};
}

}  // namespace tq4::test
