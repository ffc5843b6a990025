#include "transport/gateway/netlink_pro/link.h"

namespace tq4::netlink_pro {

using dialog::Outcome;

bool NetLinkPro_AdressenEintragen(const TMPI_V2Class& connection, Bytes body, ByteWriter& telegram) {
  return telegram.bytes({kTelegramMark, connection.Adresspaar[1], connection.Adresspaar[0]}).bytes(body).ok();
}

Outcome NetLinkProLink::sendJob(Bytes pdu, Secret secret) {
  ByteBuffer<kLongestTelegram> telegram;
  if (!NetLinkPro_AdressenEintragen(connection(), pdu, telegram)) {
    return unsendable();
  }
  lateAnswers_.mark(telegram.written().subspan(kTelegramHeadSize));
  return Outcome::of(
      NetLinkPro_TelegrammSenden(connection(), Channel::Data, telegram.written(), secret.behind(kTelegramHeadSize)));
}

Outcome NetLinkProLink::sendReply(Bytes pdu) {
  ByteBuffer<kLongestTelegram> telegram;
  return Outcome::of(NetLinkPro_AdressenEintragen(connection(), pdu, telegram) &&
                     NetLinkPro_TelegrammSenden(connection(), Channel::Data, telegram.written()));
}

dialog::Received NetLinkProLink::receive(dialog::Expect expect, std::chrono::microseconds timeout) {
  // What is owed has been given its grace already; the gateway's own slack is for answers.
  const platform::Deadline deadline =
      expect == dialog::Expect::Owed ? platform::Deadline{timeout} : netLinkProDeadline(connection(), timeout);
  lateAnswers_.expect(expect);
  do {
    const Frame frame = NetLinkPro_TelegrammEmpfangenMitTimeOut(connection(), Channel::Data, deadline);
    if (!frame.outcome.done()) {
      return {{frame.outcome.kind}};
    }
    const Bytes head = frame.bytes.first(std::min(kTelegramHeadSize, frame.bytes.size()));
    const MutableBytes pdu = frame.bytes.subspan(head.size());
    if (lateAnswers_.admit(pdu, connection().outstanding)) {
      // Only ack-data are tested for the address pair.
      return {
          .head = head_ == Head::Adapter ? NetLinkPro_AntwortUmformatieren(head) : head,
          .pdu = pdu,
          .inSequence = pdu::typeOf(pdu) != pdu::Type::AckData || sameBytes(head.subspan(1), connection().Adresspaar)};
    }
  } while (!deadline.expired());
  return {{Outcome::Silent}};
}

Bytes NetLinkProLink::NetLinkPro_AntwortUmformatieren(Bytes head) {
  ByteWriter::patching(adapterHead_).bytesAt(1, head);
  return adapterHead_;
}

Outcome NetLinkProLink::confirm() {
  lateAnswers_.settle();
  return Outcome::of(true);
}

bool NetLinkProLink::discardPush() {
  return receive(dialog::Expect::CyclicPush, std::chrono::milliseconds{50}).outcome.done();
}

}  // namespace tq4::netlink_pro
