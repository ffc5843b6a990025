#include "pdu/data_part.h"

#include "pdu/header.h"

namespace tq4::pdu {
namespace {

constexpr std::size_t kLongestPrefix = 9;

std::optional<DataPart> dataPartAt(Bytes bytes, std::size_t offset, bool moreFollows) {
  ByteReader in{bytes};
  in.skip(offset);
  const bool hasData = in.u16() == kOctetStringOk;
  const std::size_t length = in.u16();
  if (!hasData || !in.ok()) {
    return std::nullopt;
  }
  return DataPart{length, in.from(in.position()), moreFollows};
}

}  // namespace

std::optional<Bytes> announcedData(Bytes behindLength, std::size_t length) {
  if (length > behindLength.size()) {
    return std::nullopt;
  }
  return length == 0 ? behindLength : behindLength.first(length);
}

// FF 09 can also stand in a prefix or a header, as a counter next to an address, so the header is looked for first.
std::optional<DataPart> dataPartOfJoined(Bytes answer) {
  for (std::size_t prefix = 0; prefix <= kLongestPrefix && prefix < answer.size(); ++prefix) {
    const Bytes pdu = answer.subspan(prefix);
    if (hasUserdataHeader(pdu)) {
      ByteReader header{pdu};
      return dataPartAt(pdu, kReturnCode, header.u8At(kDataUnitReference) != 0 && header.u8At(kMoreFollows) != 0);
    }
  }
  const std::optional<std::size_t> start = S7_SZLDatenAnfangSuchen(answer);
  return start ? dataPartAt(answer, *start, false) : std::nullopt;
}

std::optional<DataPart> dataPartOf(Bytes answer) {
  const std::optional<DataPart> data = dataPartOfJoined(answer);
  return data && announcedData(data->rest, data->announcedLength) ? data : std::nullopt;
}

}  // namespace tq4::pdu
