// S7 PDUs over a NetLink PRO: each travels in one frame, behind the address pair. The gateway does the acknowledging.
#pragma once

#include "transport/gateway/netlink_pro/frames.h"

namespace tq4::netlink_pro {

// Every operation is a single stage, and confirm() cannot fail.
class NetLinkProLink : public dialog::Link {
 public:
  // What hosts see in front of a PDU: the telegram's three bytes, or those in their places in a PC adapter's six.
  enum class Head { Telegram, Adapter };

  explicit NetLinkProLink(TMPI_V2Class& connection, Head head = Head::Telegram)
      : Link{connection}, lateAnswers_{connection.state<NetLinkProState>().lateAnswers}, head_{head} {}

  dialog::Outcome sendJob(Bytes pdu, Secret secret) override;
  dialog::Outcome sendReply(Bytes pdu) override;
  dialog::Received receive(dialog::Expect expect, std::chrono::microseconds timeout) override;
  dialog::Outcome confirm() override;
  bool discardPush() override;

 private:
  Bytes NetLinkPro_AntwortUmformatieren(Bytes head);

  dialog::LateAnswers& lateAnswers_;
  Head head_;
  std::array<std::uint8_t, pdu::kAdapterHeadSize> adapterHead_{};
};

// The head of a telegram to the CPU, and then `body`. False when that does not fit.
bool NetLinkPro_AdressenEintragen(const TMPI_V2Class& connection, Bytes body, ByteWriter& telegram);

}  // namespace tq4::netlink_pro
