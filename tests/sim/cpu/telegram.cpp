/*
 * Parses and builds S7 PDUs. The constructor checks the header and cuts a PDU into views of its
 * parameter and data, while the builder functions all end in one helper that writes the header
 * with lengths taken from the parts. A refusal uses both ways: it parses the PDU that was to go
 * out and builds a failed one of the same kind from it.
 */
#include "sim/cpu/telegram.h"

#include <algorithm>

namespace tq4::sim {
namespace {

constexpr std::uint8_t kProtocolId = 0x32;
constexpr std::uint8_t kPush = 0x00;
constexpr std::uint8_t kAnswer = 0x80;

bool hasErrorWord(PduType type) { return type == PduType::Ack || type == PduType::AckData; }

Buffer assemble(PduType type, std::uint16_t reference, View parameter, View data, std::uint16_t errorWord = 0) {
  Builder pdu;
  pdu.byte(kProtocolId).byte(static_cast<std::uint8_t>(type)).word(0).word(reference);
  pdu.word(parameter.size()).word(data.size());
  if (hasErrorWord(type)) {
    pdu.word(errorWord);
  }
  return pdu.append(parameter).append(data);
}

Buffer userdata(std::uint8_t direction, std::uint16_t reference, const UserdataHead& head, View payload) {
  Builder parameter;
  // The 0x08 counts the parameter bytes behind it, from the second 0x12 to the error word.
  // Direction and group share one byte, which is why Telegram::group() masks it.
  parameter.bytes({0x00, 0x01, 0x12, 0x08, 0x12}).byte(direction | head.group).byte(head.subfunction);
  parameter.byte(head.sequence).byte(head.dataUnit).byte(head.more ? 1 : 0).word(head.error);
  Builder data;
  // Even without a payload the four-byte head is sent, with length 0, so payload() can still read
  // its length.
  data.word(payload.empty() ? 0x0A00 : 0xFF09).word(payload.size()).append(payload);
  return assemble(PduType::Userdata, reference, parameter, data);
}

}  // namespace

Telegram::Telegram(View pdu) : type{static_cast<PduType>(byteAt(pdu, 1))}, reference{wordAt(pdu, 4)} {
  if (pdu[0] != kProtocolId || wordAt(pdu, 2) != 0) {
    throw std::invalid_argument{"not an S7 header"};
  }
  const std::size_t headerSize = hasErrorWord(type) ? 12 : 10;
  parameter = slice(pdu, headerSize, wordAt(pdu, 6));
  // Data is all that remains, so a PDU with bytes missing at its end and one with bytes too many
  // both fail the comparison below.
  data = from(pdu, headerSize + parameter.size());
  if (data.size() != wordAt(pdu, 8)) {
    throw std::invalid_argument{"the data length in the header is not that of the data"};
  }
}

Buffer job(std::uint16_t reference, View parameter) { return assemble(PduType::Job, reference, parameter, {}); }

Buffer ack(std::uint16_t reference, std::uint16_t error) { return assemble(PduType::Ack, reference, {}, {}, error); }

Buffer ackData(std::uint16_t reference, View parameter, View data, std::uint16_t error) {
  return assemble(PduType::AckData, reference, parameter, data, error);
}

Buffer userdataAnswer(std::uint16_t reference, const UserdataHead& head, View payload) {
  return userdata(kAnswer, reference, head, payload);
}

Buffer userdataPush(const UserdataHead& head, View payload) { return userdata(kPush, 0, head, payload); }

Buffer refusalInPlaceOf(View pdu, std::uint16_t errorWord) {
  const Telegram sent{pdu};
  switch (sent.type) {
    case PduType::Job: {
      Buffer parameter = copyOf(sent.parameter);
      // Jobs have no error word in their header; the CPU's own carry it in the parameter, at the
      // place where sendOwnJob() puts it.
      setWord(parameter, 2, errorWord);
      return job(sent.reference, parameter);
    }
    case PduType::Userdata:
      // Masking keeps the direction, so a refused push stays a push.
      return userdata(byteAt(sent.parameter, 5) & kAnswer, sent.reference,
                      {.group = sent.group(), .subfunction = sent.subfunction(), .sequence = 0, .error = errorWord},
                      {});
    default:
      return ackData(sent.reference, sent.parameter.first(std::min<std::size_t>(sent.parameter.size(), 2)), {},
                     errorWord);
  }
}

}  // namespace tq4::sim
