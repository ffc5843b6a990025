#include "transport/dialog/queries.h"

#include "pdu/data_part.h"

namespace tq4::dialog {
namespace {

// Far more than the deepest stack needs; a PLC that pushes on is broken.
constexpr int kMaxStackPushes = 256;

bool hasData(Bytes answer) { return ByteReader{answer}.u16At(pdu::kReturnCode) == pdu::kOctetStringOk; }

bool moreFollows(Bytes answer) { return ByteReader{answer}.u8At(pdu::kMoreFollows) != 0; }

ErrorWord errorOfMissingItem(Bytes answer) {
  return ByteReader{answer}.u8At(pdu::kReturnCode) == pdu::kItemMissing ? pdu::userdataError(answer) : 0;
}

ErrorWord errorOfAnswerWithoutData(Bytes answer) { return hasData(answer) ? 0 : pdu::userdataError(answer); }

// None when the answer holds less than it announces.
std::optional<Bytes> payloadOf(Bytes answer) {
  ByteReader in{answer};
  const std::size_t announced = in.u16At(pdu::kPayloadLength);
  return in.ok() ? pdu::announcedData(in.from(pdu::kPayload), announced) : std::nullopt;
}

// What an answer adds to a list.
Bytes recordsOf(Bytes answer) {
  const std::optional<pdu::DataPart> data = pdu::dataPartOf(answer);
  return data ? data->payload() : Bytes{};
}

// A list has no count of its entries: only the header shows that its data are more than it announces.
bool headerCountsMore(Bytes answer) {
  constexpr std::size_t kHeadAndFillByte = pdu::kPayload - pdu::kReturnCode + 1;
  const std::optional<Bytes> payload = payloadOf(answer);
  return hasData(answer) && payload && ByteReader{answer}.u16At(pdu::kDataLength) > payload->size() + kHeadAndFillByte;
}

// Whether the answer is a refusal, or else holds the data that it announces.
bool isWhole(Bytes answer) {
  return errorOfAnswerWithoutData(answer) != 0 || (payloadOf(answer) && !headerCountsMore(answer));
}

// Further parts are joined to the data that the first answer announces, not to whatever trails them.
void dropTrailingBytes(const Exchange& exchange, ByteWriter& answer) {
  if (hasData(exchange.pdu())) {
    answer.shortenTo(exchange.headSize() + pdu::kPayload + recordsOf(exchange.pdu()).size());
  }
}

// A part of a join must be the answer to its own request, or it may be one that came before or came twice.
Reference followUpReference(const Link& link, Reference otherwise) {
  return link.numbersTelegrams() ? otherwise : Reference::Compared;
}

// The parts of a stack carry the sequence number of its first answer, or count on from it. A part that repeats the last
// one, number and bytes, is a copy; a number that is neither the last part's nor the next stands for parts missing.
class StackPart {
 public:
  enum Kind { Next, Copy, AfterAGap };

  explicit StackPart(Bytes part) : bytes_{part} {}

  void take(Bytes part) {
    bytes_.clear();
    bytes_.bytes(part);
  }

  [[nodiscard]] Kind classify(Bytes part) const {
    const std::uint8_t number = ByteReader{part}.u8At(kSequence);
    const std::uint8_t lastNumber = ByteReader{bytes_.written()}.u8At(kSequence);
    if (number == lastNumber) {
      return bytes_.ok() && sameBytes(part, bytes_.written()) ? Copy : Next;
    }
    return number == lowByte(lastNumber + 1U) ? Next : AfterAGap;
  }

 private:
  static constexpr std::size_t kSequence = pdu::kSubfunction + 1;

  ByteBuffer<pdu::kMaxVariableJobSize> bytes_;
};

bool askForList(Exchange& exchange, Bytes request, const Steps& steps, FirstAnswer first = FirstAnswer::Checked) {
  const bool answered =
      first == FirstAnswer::Checked ? exchange.askForResponse(request, steps) : exchange.ask(request, steps);
  return answered && (isWhole(exchange.pdu()) || exchange.fail(steps.header));
}

bool askForStack(Exchange& exchange, Bytes request, const Steps& steps, ByteWriter& answer, ErrorWord& error,
                 FirstAnswer first = FirstAnswer::Checked) {
  answer.clear();
  if (!askForList(exchange, request, steps, first)) {
    return false;
  }
  error = errorOfAnswerWithoutData(exchange.pdu());
  exchange.deliver(answer);
  return true;
}

}  // namespace

int readSzl(Link& link, SzlQuery& query, const Steps& steps, SzlRefusal refusal, ByteWriter& answer, ErrorWord& error) {
  Exchange exchange{link, error};
  answer.clear();
  const auto request =
      query.followUp ? pdu::InfoFortsetzen(query.followUpWord) : pdu::InfoUeberAGAbfragen(query.id, query.index);
  if (!exchange.ask(request, steps)) {
    return exchange.result();
  }
  if (!exchange.isResponse(pdu::kSzl, query.followUp ? followUpReference(link, steps.reference) : steps.reference)) {
    return steps.header;
  }

  error = pdu::userdataError(exchange.pdu());
  if (error == 0 && !hasData(exchange.pdu())) {
    error = errors::kNoSuchInformation;
  }
  if (error != 0) {
    return refusal == SzlRefusal::Fails ? steps.header : exchange.finish(steps.confirm);
  }

  if (!isWhole(exchange.pdu())) {
    return steps.header;
  }
  if (!query.followUp) {
    ByteReader list{recordsOf(exchange.pdu())};
    if (list.u16At(0) != query.id || list.u16At(2) != query.index || !list.ok()) {
      return steps.header;
    }
    query.followUpWord = ByteReader{exchange.pdu()}.u16At(pdu::kSubfunction);
  }
  exchange.deliver(answer);
  return exchange.finish(steps.confirm);
}

int countBlocks(Link& link, const Steps& steps, ByteWriter& answer, ErrorWord& error) {
  Exchange exchange{link, error};
  answer.clear();
  if (!askForList(exchange, pdu::AnzahlBausteineImAGAbfragen, steps)) {
    return exchange.result();
  }
  error = pdu::userdataError(exchange.pdu());
  exchange.deliver(answer);
  return exchange.finish(steps.confirm);
}

int listBlocks(Link& link, std::uint16_t blockType, const Steps& steps, ByteWriter& answer, ErrorWord& error) {
  Exchange exchange{link, error};
  answer.clear();
  if (!askForList(exchange, pdu::BausteineEinesTypsImAGAbfragen(blockType), steps)) {
    return exchange.result();
  }
  error = errorOfAnswerWithoutData(exchange.pdu());
  exchange.deliver(answer);
  dropTrailingBytes(exchange, answer);

  const auto followUp = pdu::BausteinlisteFortsetzen(ByteReader{exchange.pdu()}.u16At(pdu::kSubfunction));
  const Steps further{.send = steps.header,
                      .receive = steps.header,
                      .header = steps.header,
                      .reference = followUpReference(link, Reference::Waived)};
  bool more = moreFollows(exchange.pdu()) && hasData(exchange.pdu());
  while (more && error == 0) {
    if (exchange.finish(steps.header) != 0 || !askForList(exchange, followUp, further)) {
      return exchange.result();
    }
    const Bytes entries = recordsOf(exchange.pdu());
    error = answer.bytes(entries).ok() ? errorOfAnswerWithoutData(exchange.pdu()) : errors::kBufferTooSmall;
    more = moreFollows(exchange.pdu()) && !entries.empty();
  }
  return exchange.finish(steps.confirm);
}

int describeBlock(Link& link, BlockQuery& query, const Steps& steps, ByteWriter& answer, ErrorWord& error) {
  Exchange exchange{link, error};
  answer.clear();
  if (!exchange.askForResponse(pdu::BausteinDatenImAGAbfragen(query.block), steps)) {
    return exchange.result();
  }
  error = errorOfMissingItem(exchange.pdu());
  if (error == 0) {
    query.information = pdu::parseBlockInformation(exchange.pdu());
    if (!query.information || !sameBytes(query.information->typeAndNumber, query.typeAndNumber)) {
      error = errors::kNoBlockInformation;
    }
  }
  exchange.deliver(answer);
  return exchange.finish(steps.confirm);
}

int readStack(Link& link, Bytes request, const Steps& steps, ByteWriter& answer, ErrorWord& error) {
  Exchange exchange{link, error};
  return askForStack(exchange, request, steps, answer, error) ? exchange.finish(steps.confirm) : exchange.result();
}

int readBStack(Link& link, const Steps& steps, const PushSteps& pushSteps, ByteWriter& answer, ErrorWord& error,
               FirstAnswer first) {
  const auto request = pdu::BStackDatenAbrufen();
  Exchange exchange{link, error};
  exchange.settle(Claim::restOf(pdu::functionOf(request)));
  if (!askForStack(exchange, request, steps, answer, error, first) || !exchange.confirm(steps.confirm)) {
    return exchange.result();
  }

  dropTrailingBytes(exchange, answer);
  const std::size_t lengthField = exchange.headSize() + pdu::kPayloadLength;
  const std::size_t dataStart = exchange.headSize() + pdu::kPayload;
  const pdu::Function function = pdu::functionOf(request);
  // The parts that have not come are owed, or the next stack would take them for its own.
  const auto abandon = [&](int result) {
    const bool lastCame = exchange.isPush(function) && !moreFollows(exchange.pdu());
    if (!lastCame) {
      exchange.connection().outstanding.oweRest(function, exchange.waited());
    }
    return result;
  };
  // After an error the pushes are still taken, or the next service would meet them.
  StackPart last{exchange.pdu()};
  for (int pushes = 0; ByteReader{exchange.pdu()}.u8At(pdu::kMoreFollows) == 1; ++pushes) {
    exchange.advanceAnswer();
    if (!exchange.receive(Expect::Push, pushSteps.receive)) {
      return abandon(exchange.result());
    }
    const std::optional<Bytes> data = payloadOf(exchange.pdu());
    const StackPart::Kind kind = last.classify(exchange.pdu());
    if (kind == StackPart::Copy && pushes < kMaxStackPushes) {
      if (!exchange.confirm(pushSteps.confirm)) {
        return abandon(exchange.result());
      }
      continue;
    }
    // A refusal in place of a part numbers nothing.
    const bool gap = kind == StackPart::AfterAGap && errorOfAnswerWithoutData(exchange.pdu()) == 0;
    if (!exchange.isPush(function) || !data || gap || pushes == kMaxStackPushes) {
      return abandon(pushSteps.header);
    }
    last.take(exchange.pdu());
    if (error == 0) {
      error = errorOfAnswerWithoutData(exchange.pdu());
    }
    if (error == 0) {
      answer.bytes(*data);
      answer.u16At(lengthField, answer.size() - dataStart);
      error = answer.ok() ? 0 : errors::kBufferTooSmall;
    }
    if (!exchange.confirm(pushSteps.confirm)) {
      return abandon(exchange.result());
    }
  }
  exchange.advanceAll();
  return 0;
}

}  // namespace tq4::dialog
