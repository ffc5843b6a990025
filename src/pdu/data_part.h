// Userdata answers as the transports deliver them: each keeps up to nine bytes of its own in front of the PDU.
#pragma once

#include <optional>

#include "support/bytes.h"

namespace tq4::pdu {

struct DataPart {
  std::size_t announcedLength;
  Bytes rest;        // from behind the length field to the end of the answer, to which further parts may be joined
  bool moreFollows;  // the CPU holds another part ready

  // Without whatever trails the announced data. A length of 0 in front of data says nothing about where they end.
  [[nodiscard]] Bytes payload() const {
    return announcedLength == 0 ? rest : rest.first(std::min(announcedLength, rest.size()));
  }
};

// None when the answer carries no data. A host may also pass the data part without the PDU's header.
std::optional<DataPart> dataPartOf(Bytes answer);

}  // namespace tq4::pdu
