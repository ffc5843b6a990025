// ISO-on-TCP (RFC 1006): each PDU travels in one TPKT frame with a COTP data header.
#pragma once

#include "transport/dialog/late_answers.h"
#include "transport/dialog/link.h"
#include "transport/dialog/tcp_stream.h"

namespace tq4::iso {

struct IsoState {
  dialog::TcpStream RFC1006Socket;
  dialog::LateAnswers lateAnswers;
};

class IsoLink : public dialog::Link {
 public:
  explicit IsoLink(TMPI_V2Class& connection) : Link{connection}, state_{connection.state<IsoState>()} {}

  dialog::Outcome sendJob(Bytes pdu, Secret secret) override;
  dialog::Outcome sendReply(Bytes pdu) override;
  dialog::Received receive(dialog::Expect expect, std::chrono::microseconds timeout) override;
  dialog::Outcome confirm() override;
  bool discardPush() override;

  // Sends a COTP connection request and confirms the connection confirm, of which only length and code count.
  bool requestConnection(Bytes request);

 private:
  struct Frame {
    dialog::Outcome outcome;
    MutableBytes bytes;
  };

  [[nodiscard]] std::chrono::microseconds readTimeout() const;
  bool RFC1006_SocketSenden(Bytes frame, Secret secret = {});
  Frame nextFrame(const platform::Deadline& deadline);
  Frame RFC1006_TelegrammEmpfangen(const platform::Deadline& deadline);

  IsoState& state_;
};

}  // namespace tq4::iso
