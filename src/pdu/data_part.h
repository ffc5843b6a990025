// Userdata answers as the transports deliver them: each keeps up to nine bytes of its own in front of the PDU.
#pragma once

#include <algorithm>
#include <optional>

#include "support/bytes.h"

namespace tq4::pdu {

// The data that a length field announces, of the bytes behind it. A length of 0 says nothing about where the data end,
// so all of those bytes are the data. None when they are fewer than announced: the answer was cut, and what came of it
// cannot be told from an answer that is whole.
std::optional<Bytes> announcedData(Bytes behindLength, std::size_t length);

struct DataPart {
  std::size_t announcedLength;
  Bytes rest;        // from behind the length field to the end of the answer, to which further parts may be joined
  bool moreFollows;  // the CPU holds another part ready

  // Without whatever trails the announced data; empty for data that were cut, which dataPartOf() gives none of.
  [[nodiscard]] Bytes payload() const { return announcedData(rest, announcedLength).value_or(Bytes{}); }
  // The same, but data that were cut are kept as far as they go.
  [[nodiscard]] Bytes asFarAsItGoes() const {
    return announcedData(rest, std::min(announcedLength, rest.size())).value_or(Bytes{});
  }
};

// None when the answer carries no data, or less than its data part announces. A host may also pass the data part
// without the PDU's header.
std::optional<DataPart> dataPartOf(Bytes answer);
// The same for answers joined behind the first, whose length counts only its own data: none only when there are none.
std::optional<DataPart> dataPartOfJoined(Bytes answers);

}  // namespace tq4::pdu
