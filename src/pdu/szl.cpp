#include "pdu/szl.h"

#include "pdu/data_part.h"

namespace tq4::pdu {
namespace {

std::optional<ByteReader> firstOf(const std::optional<Szl>& szl) {
  if (!szl || szl->body.size() < szl->recordLength) {
    return std::nullopt;
  }
  return ByteReader{szl->body.first(szl->recordLength)};
}

std::optional<Szl> szlOf(const std::optional<DataPart>& data, Bytes list) {
  std::optional<Szl> szl = data ? szlOfList(list) : std::nullopt;
  if (szl) {
    szl->continued = data->moreFollows;
  }
  return szl;
}

std::optional<Szl> matching(std::optional<Szl> szl, SzlName name, std::size_t recordLength) {
  return szl && szl->name == name && szl->recordLength == recordLength ? szl : std::nullopt;
}

}  // namespace

std::vector<ByteReader> Szl::records(std::size_t most) const {
  std::vector<ByteReader> whole;
  ByteReader in{body};
  while (whole.size() < most && recordLength != 0 && in.remaining() >= recordLength) {
    whole.emplace_back(in.bytes(recordLength));
  }
  return whole;
}

std::optional<Szl> szlOfList(Bytes list) {
  ByteReader in{list};
  const Szl szl{.name = {in.u16(), in.u16()},
                .recordLength = in.u16(),
                .count = in.u16(),
                .body = in.bytes(in.remaining()),
                .continued = false};
  return in.ok() ? std::optional{szl} : std::nullopt;
}

std::optional<Szl> szlOfAnswer(Bytes answer) {
  // Unlike other answers, a list that was cut keeps its whole records: its head counts them, and a host's evaluator
  // keeps those that lie within the answer that it was given.
  const std::optional<DataPart> data = dataPartOfJoined(answer);
  return szlOf(data, data ? data->asFarAsItGoes() : Bytes{});
}

std::optional<Szl> szlOfAnswer(Bytes answer, SzlName name, std::size_t recordLength) {
  return matching(szlOfAnswer(answer), name, recordLength);
}

std::optional<Szl> szlOfJoinedAnswers(Bytes answers, SzlName name, std::size_t recordLength) {
  // Unlike other answers, a diagnostic buffer may be cut, by the room that the host gave it: its newest entries come
  // first, and the count in its head shows how many are missing.
  const std::optional<DataPart> data = dataPartOfJoined(answers);
  return matching(szlOf(data, data ? data->rest : Bytes{}), name, recordLength);
}

std::optional<ByteReader> firstRecord(Bytes answer, SzlName name, std::size_t recordLength) {
  return firstOf(szlOfAnswer(answer, name, recordLength));
}

std::optional<ByteReader> onlyRecord(Bytes answer, SzlName name, std::size_t recordLength) {
  const std::optional<Szl> szl = szlOfAnswer(answer, name, recordLength);
  return szl && szl->count == 1 ? firstOf(szl) : std::nullopt;
}

std::optional<ByteReader> onlyRecordOfAnyIndex(Bytes answer, std::uint16_t id, std::size_t recordLength) {
  const std::optional<Szl> szl = szlOfAnswer(answer);
  return szl ? onlyRecord(answer, {id, szl->name.index}, recordLength) : std::nullopt;
}

}  // namespace tq4::pdu
