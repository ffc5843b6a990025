// System status lists (SZL): a head, then records of one length.
//
// A list reaches its evaluator either as one whole answer, or joined from all its answers with the head first. The
// parameter is called `answer` or `list` accordingly; the diagnostic buffer comes as its first answer with the records
// of the others behind it (`answers`). No evaluator accepts a record that is not there in full.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "support/bytes.h"

namespace tq4::pdu {

// Which list, and which extract of it.
struct SzlName {
  std::uint16_t id;
  std::uint16_t index;

  friend constexpr bool operator==(const SzlName&, const SzlName&) = default;
};

struct Szl {
  SzlName name;
  std::size_t recordLength;
  std::size_t count;  // as the head says
  Bytes body;
  bool continued;  // in another answer

  // Those of the first `most` records that are there in full.
  [[nodiscard]] std::vector<ByteReader> records(std::size_t most) const;
  [[nodiscard]] std::vector<ByteReader> records() const { return records(count); }
  [[nodiscard]] bool isWhole() const { return count * recordLength <= body.size(); }
};

std::optional<Szl> szlOfList(Bytes list);
// The records that the answer's data part announces; whatever trails them is not part of the list.
std::optional<Szl> szlOfAnswer(Bytes answer);
// None unless it is that list, with records of that length.
std::optional<Szl> szlOfAnswer(Bytes answer, SzlName name, std::size_t recordLength);
// The first answer with the records of the further ones behind it, which its data part does not count.
std::optional<Szl> szlOfJoinedAnswers(Bytes answers, SzlName name, std::size_t recordLength);

// Whatever the head counts, as long as the data part holds the record.
std::optional<ByteReader> firstRecord(Bytes answer, SzlName name, std::size_t recordLength);
// None when the list has more records than one.
std::optional<ByteReader> onlyRecord(Bytes answer, SzlName name, std::size_t recordLength);
std::optional<ByteReader> onlyRecordOfAnyIndex(Bytes answer, std::uint16_t id, std::size_t recordLength);

}  // namespace tq4::pdu
