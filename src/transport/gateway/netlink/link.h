// S7 PDUs over a NetLink: each travels in a numbered MPI telegram that the other side acknowledges, and an acknowledge
// message to the gateway precedes every step.
#pragma once

#include "transport/gateway/netlink/messages.h"

namespace tq4::netlink {

// The stages, which select the step codes:
//   sendJob, sendReply  0 acknowledge, 1 data request, 2 acknowledge, 3 the CPU's short acknowledge
//   receive             0 acknowledge, 1 data indication
//   confirm             0 acknowledge, 1 final acknowledge
class NetLinkLink : public dialog::Link {
 public:
  // What hosts see in front of a PDU: the telegram's number, or the head of the indication as well.
  enum class Head { Telegram, Indication };

  explicit NetLinkLink(TMPI_V2Class& connection, Head head = Head::Telegram)
      : Link{connection}, state_{connection.state<NetLinkState>()}, head_{head} {}

  dialog::Outcome sendJob(Bytes pdu, Secret secret) override;
  dialog::Outcome sendReply(Bytes pdu) override;
  dialog::Received receive(dialog::Expect expect, std::chrono::microseconds timeout) override;
  dialog::Outcome confirm() override;
  bool discardPush() override;
  [[nodiscard]] dialog::Outcome unsendable() const override { return dialog::Outcome::failedAt(1); }
  [[nodiscard]] bool numbersTelegrams() const override { return true; }

  // Sends the acknowledge message, unless that is the last thing that happened on this link.
  bool acknowledge();
  // Leaves out the next acknowledge message, as where an earlier dialogue has ended with it.
  void skipAcknowledge() { acknowledged_ = true; }

 protected:
  virtual dialog::Outcome NetLink_AuftragsQuittungEmpfangen();

 private:
  using Telegram = ByteBuffer<kLongestTelegram>;

  bool NetLink_ZaehlerInTelegrammEintragen(Bytes pdu, Telegram& telegram) const;
  dialog::Outcome send(Bytes telegram, Secret secret);
  bool releaseSkipped();
  dialog::Received accept(dialog::Expect expect);

  NetLinkState& state_;
  Head head_;
  bool acknowledged_ = false;
  // A copy, because a dialogue still reads the PDU when the confirmation of its final acknowledge has come.
  ByteBuffer<kLongestPayload> indication_;
};

}  // namespace tq4::netlink
