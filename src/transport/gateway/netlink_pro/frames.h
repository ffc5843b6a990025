// The frames that a NetLink PRO exchanges on its TCP connection: a length word, then a command for the gateway itself,
// or an MPI header and a telegram for the CPU.
#pragma once

#include "transport/dialog/late_answers.h"
#include "transport/dialog/link.h"
#include "transport/dialog/tcp_stream.h"
#include "transport/gateway/error_words.h"

namespace tq4::netlink_pro {

constexpr std::size_t kLengthSize = 2;
// A telegram begins with this mark and the address pair.
constexpr std::uint8_t kTelegramMark = 0x0C;
constexpr std::size_t kTelegramHeadSize = 3;
constexpr std::size_t kLongestTelegram = 995;

constexpr int kNoFrame = 599;

// The first byte of the MPI header.
enum class Channel : std::uint8_t { Gateway = 0, Connection = 0x04, Data = 0x14 };

// Its bytes stay valid until the next frame is received.
struct Frame {
  dialog::Outcome outcome;  // stage 1 once the frame has begun
  MutableBytes bytes;

  [[nodiscard]] int result() const {
    return outcome.done() ? 0 : outcome.stage == 0 ? kNoFrame : errors::kNetLinkProNotReceived;
  }
};

struct NetLinkProState {
  dialog::TcpStream NetLinkProSocket;
  dialog::LateAnswers lateAnswers;
  bool NetLinkProVerbunden = false;
  // The answer to a command did not come in time. It carries no number that would tell it from the next.
  bool overdue = false;
};

// A whole frame, with its length word.
bool NetLinkPro_TCPSenden(TMPI_V2Class& connection, Bytes frame, Secret secret);

// Channel::Gateway has no MPI header. A payload that is too long is not sent.
bool NetLinkPro_TelegrammSenden(TMPI_V2Class& connection, Channel channel, Bytes payload, Secret secret = {});

// The gateway is given its time-out twice over. Zero means the connection's read time-out.
platform::Deadline netLinkProDeadline(const TMPI_V2Class& connection, std::chrono::microseconds timeout = {});

// The next frame, whatever it is, with its length word; the secret counts from there too.
Frame NetLinkPro_TCPEmpfangen(TMPI_V2Class& connection, const platform::Deadline& deadline, Secret secret = {});

// The payload of the next frame. Outside Channel::Data, the PDUs that an abandoned dialogue has left are skipped.
Frame NetLinkPro_TelegrammEmpfangen(TMPI_V2Class& connection, Channel channel);
Frame NetLinkPro_TelegrammEmpfangenMitTimeOut(TMPI_V2Class& connection, Channel channel,
                                              const platform::Deadline& deadline);

}  // namespace tq4::netlink_pro
