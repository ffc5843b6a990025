#include "transport/gateway/netlink/link.h"

#include "transport/dialog/mpi.h"

namespace tq4::netlink {
namespace {

using dialog::Expect;
using dialog::Outcome;

constexpr std::size_t kPduInIndication = kIndicationHeadSize + kNumberSize;
constexpr std::size_t kAcknowledgedNumber = 2;

std::array<std::uint8_t, 3> Quittung(std::uint16_t number) { return {mpi::kAcknowledge, 0x01, lowByte(number)}; }

}  // namespace

bool NetLinkLink::acknowledge() {
  acknowledged_ = acknowledged_ || NetLink_QuittungSendenUndZaehlen(connection());
  return acknowledged_;
}

bool NetLinkLink::NetLink_ZaehlerInTelegrammEintragen(Bytes pdu, Telegram& telegram) const {
  return telegram.u16(connection().FolgenummerSenden).bytes(pdu).ok();
}

Outcome NetLinkLink::sendJob(Bytes pdu, Secret secret) {
  Telegram telegram;
  if (!NetLink_ZaehlerInTelegrammEintragen(pdu, telegram)) {
    return unsendable();
  }
  // A CPU repeats a telegram that was not acknowledged, so even an answer that did come may come again.
  if (state_.outOfStep) {
    state_.lateAnswers.unsettle();
  }
  state_.outOfStep = state_.lateAnswers.mark(telegram.written().subspan(kNumberSize));
  const Outcome outcome = send(telegram.written(), secret.behind(kNumberSize));
  state_.passOverEarly(connection().outstanding);
  return outcome;
}

Outcome NetLinkLink::sendReply(Bytes pdu) {
  Telegram telegram;
  const Outcome outcome =
      NetLink_ZaehlerInTelegrammEintragen(pdu, telegram) ? send(telegram.written(), {}) : unsendable();
  state_.outOfStep = state_.outOfStep || !outcome.done();
  return outcome;
}

Outcome NetLinkLink::send(Bytes telegram, Secret secret) {
  if (!acknowledge()) {
    return Outcome::failedAt(0);
  }
  acknowledged_ = false;
  if (!NetLink_S7TelegrammSenden(connection(), telegram, Request::Data, secret)) {
    return Outcome::failedAt(1);
  }
  return acknowledge() ? NetLink_AuftragsQuittungEmpfangen() : Outcome::failedAt(2);
}

Outcome NetLinkLink::NetLink_AuftragsQuittungEmpfangen() {
  acknowledged_ = false;
  ByteReader telegram{NetLink_DatenIndikationEmpfangen(connection(), Kind::ShortAcknowledge).telegram()};
  if (telegram.u8At(0) == mpi::kDisconnect) {
    return {Outcome::Refused};
  }
  const bool ours = telegram.u8At(kAcknowledgedNumber) == lowByte(connection().FolgenummerSenden) && telegram.ok();
  return ours ? Outcome::of(true) : Outcome::failedAt(3);
}

// The CPU may keep its next telegram back until then, or may have sent it already. So the confirmation is not awaited.
bool NetLinkLink::releaseSkipped() {
  const std::optional<std::uint8_t> number = std::exchange(state_.skipped, std::nullopt);
  if (!number) {
    return true;
  }
  state_.outOfStep = true;
  const bool sent = acknowledge() && postTelegram(connection(), Quittung(*number));
  acknowledged_ = false;
  return sent;
}

dialog::Received NetLinkLink::receive(Expect expect, std::chrono::microseconds timeout) {
  state_.lateAnswers.expect(expect);
  if (!releaseSkipped() || !acknowledge()) {
    return {Outcome::failedAt(0)};
  }
  const platform::Deadline deadline{timeout.count() != 0 ? timeout
                                                         : std::chrono::microseconds{connection().NetLinkTimeOutLesen}};
  do {
    const Message message = NetLink_DatenIndikationEmpfangenMitTimeOut(connection(), Kind::Data, deadline);
    if (!message.outcome.done()) {
      return {{message.outcome.kind, 1}};
    }
    acknowledged_ = false;
    indication_.clear();
    const MutableBytes payload = indication_.bytes(message.payload).written();
    if (state_.lateAnswers.admit(payload.subspan(std::min(kPduInIndication, payload.size())),
                                 connection().outstanding)) {
      return accept(expect);
    }
    state_.skipped = payload[kPduInIndication - 1];
    if (!releaseSkipped() || !acknowledge()) {
      return {Outcome::failedAt(0)};
    }
  } while (!deadline.expired());
  return {{Outcome::Silent, 1}};
}

dialog::Received NetLinkLink::accept(Expect expect) {
  ByteReader payload{indication_.written()};
  const std::uint16_t number = payload.u16At(kIndicationHeadSize);
  const Bytes pdu = payload.from(kPduInIndication);
  // Until it is confirmed.
  const bool wasOutOfStep = std::exchange(state_.outOfStep, true);
  // The CPU's count has moved on past a telegram that nobody looked at, which a join may have needed. So a gap in the
  // numbers stays one, and fails the header check.
  const bool mayHaveLostOne = std::exchange(state_.earlyLost, false);
  if (wasOutOfStep && !mayHaveLostOne && highByte(number) == mpi::kData) {
    connection().FolgenummerEmpfangen = number;
  }
  // No service fetches the rest of a PDU that goes on in a further telegram.
  if (highByte(number) == mpi::kContinuedData && expect == Expect::Answer && pdu::typeOf(pdu) == pdu::Type::Userdata) {
    return {Outcome::failedAt(1)};
  }
  const std::size_t start = head_ == Head::Indication ? 0 : kIndicationHeadSize;
  return {.head = payload.bytesAt(start, kPduInIndication - start),
          .pdu = pdu,
          .inSequence = number == connection().FolgenummerEmpfangen};
}

Outcome NetLinkLink::confirm() {
  if (!acknowledge()) {
    return Outcome::failedAt(0);
  }
  acknowledged_ = false;
  if (!NetLink_S7TelegrammSenden(connection(), Quittung(connection().FolgenummerEmpfangen))) {
    return Outcome::failedAt(1);
  }
  state_.lateAnswers.settle();
  state_.outOfStep = false;
  return Outcome::of(true);
}

bool NetLinkLink::discardPush() {
  if (!receive(Expect::CyclicPush, std::chrono::milliseconds{50}).outcome.done()) {
    return false;
  }
  NetLinkLink::confirm();
  pdu::S7_FolgenummerEmpfangenWeiter(connection().FolgenummerEmpfangen);
  return true;
}

}  // namespace tq4::netlink
