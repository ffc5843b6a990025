// What the links through a client library share: it takes and gives bare PDUs, and wants none of them confirmed.
#pragma once

#include "transport/dialog/late_answers.h"
#include "transport/dialog/link.h"

namespace tq4::hosted {

// What the PLC may still send for earlier requests. A connect starts with none.
struct Leftovers {
  dialog::LateAnswers lateAnswers;
};

class HostedLink : public dialog::Link {
 public:
  static constexpr std::size_t kLongestRequest = 1500;

  dialog::Outcome sendJob(Bytes pdu, Secret secret) override;
  dialog::Outcome sendReply(Bytes pdu) override;
  dialog::Received receive(dialog::Expect expect, std::chrono::microseconds timeout) override;
  dialog::Outcome confirm() override;
  // Does not wait: the push is passed over whenever it turns up.
  bool discardPush() override { return false; }

 protected:
  struct Fetched {
    dialog::Outcome outcome;
    MutableBytes pdu;
  };

  explicit HostedLink(TMPI_V2Class& connection) : Link{connection}, leftovers_{connection.state<Leftovers>()} {}

  virtual bool transmit(MutableBytes pdu) = 0;
  // The next PDU, whatever it belongs to, within what is left of the receive's wait. A time-out of zero means the
  // client library's own wait.
  virtual Fetched fetch(dialog::Expect expect, std::chrono::milliseconds timeout) = 0;
  // The wait of a receive without a time-out; zero leaves it to the client library.
  [[nodiscard]] virtual std::chrono::milliseconds ownTimeout() const { return {}; }

 private:
  bool isWanted(MutableBytes pdu);

  Leftovers& leftovers_;
};

}  // namespace tq4::hosted
