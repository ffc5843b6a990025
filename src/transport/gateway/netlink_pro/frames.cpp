#include "transport/gateway/netlink_pro/frames.h"

#include "transport/gateway/netlink_pro/netlink_pro.h"

namespace tq4::netlink_pro {
namespace {

using dialog::Outcome;
using platform::Deadline;
using platform::IoStatus;

constexpr std::size_t kLongestIpText = 33;
constexpr std::size_t kMpiHeaderSize = 3;
constexpr std::size_t kTelegramInFrame = kLengthSize + kMpiHeaderSize;
constexpr std::size_t kLongestFrameReceived = 500;
// No answer is that long: the gateway sends such a frame unasked.
constexpr std::size_t kShortestUnaskedFrame = 256;

dialog::TcpStream& socketOf(TMPI_V2Class& connection) { return connection.state<NetLinkProState>().NetLinkProSocket; }

Frame missing(IoStatus status, std::size_t stage) {
  return {{status == IoStatus::TimedOut ? Outcome::Silent : Outcome::Failed, stage}};
}

Frame nextFrame(TMPI_V2Class& connection, const Deadline& deadline, Secret secret = {}) {
  dialog::TcpStream& stream = socketOf(connection);
  if (const IoStatus status = stream.fill(kLengthSize, deadline); status != IoStatus::Done) {
    return missing(status, 0);
  }
  const std::size_t size = kLengthSize + ByteReader{stream.pending()}.u16At(0);
  // That is no length, and nothing marks where the next frame begins.
  if (size > dialog::TcpStream::kCapacity) {
    stream.take(connection, stream.pending().size(), secret);
    stream.close();
    return {Outcome::failedAt(1)};
  }
  if (const IoStatus status = stream.fill(size, deadline); status != IoStatus::Done) {
    return missing(status, 1);
  }
  return {Outcome::of(true), stream.take(connection, size, secret)};
}

Frame unlessTooLong(const Frame& frame) {
  return frame.bytes.size() > kLongestFrameReceived ? Frame{Outcome::failedAt(1)} : frame;
}

bool carriesPdu(Bytes frame) {
  ByteReader in{frame};
  return in.u8At(kTelegramInFrame) == kTelegramMark &&
         pdu::typeOf(in.from(kTelegramInFrame + kTelegramHeadSize)) != pdu::Type::None;
}

}  // namespace

int NetLinkPro_VerbindungAufbauen(TMPI_V2Class& connection, std::string_view ipText) {
  // A new gateway connection owes nothing.
  connection.state<NetLinkProState>() = {};
  connection.outstanding = {};
  const int result = socketOf(connection)
                         .open(connection, ipText, connection.PortNummer_NetLinkPro,
                               {.noSocket = 593,
                                .bindFailed = errors::kNetLinkProBindFailed,
                                .notNonBlocking = 595,
                                .waitFailed = 596,
                                .noDelayRefused = 597});
  if (result == 0) {
    connection.IPAdresseNetLinkPro = ipText.substr(0, kLongestIpText);
  }
  return result;
}

int NetLinkPro_VerbindungAbbauen(TMPI_V2Class& connection) {
  socketOf(connection).close();
  return 0;
}

bool NetLinkPro_TCPSenden(TMPI_V2Class& connection, Bytes frame, Secret secret) {
  const std::chrono::microseconds timeout{connection.NetLinkProTimeOutSchreiben};
  return socketOf(connection).send(connection, frame, timeout, secret);
}

bool NetLinkPro_TelegrammSenden(TMPI_V2Class& connection, Channel channel, Bytes payload, Secret secret) {
  constexpr std::uint8_t kAddressFlag = 0x80;

  ByteBuffer<kTelegramInFrame + kLongestTelegram> frame;
  frame.fill(kLengthSize);
  if (channel != Channel::Gateway) {
    frame.u8(static_cast<std::uint8_t>(channel)).u8(connection.AGAdresse | kAddressFlag).u8(kAddressFlag);
  }
  secret = secret.behind(frame.size());
  frame.bytes(payload);
  frame.u16At(0, frame.size() - kLengthSize);
  return frame.ok() && NetLinkPro_TCPSenden(connection, frame.written(), secret);
}

Deadline netLinkProDeadline(const TMPI_V2Class& connection, std::chrono::microseconds timeout) {
  return Deadline{2 * (timeout.count() != 0 ? timeout : std::chrono::microseconds{connection.NetLinkProTimeOutLesen})};
}

Frame NetLinkPro_TCPEmpfangen(TMPI_V2Class& connection, const Deadline& deadline, Secret secret) {
  return unlessTooLong(nextFrame(connection, deadline, secret));
}

Frame NetLinkPro_TelegrammEmpfangenMitTimeOut(TMPI_V2Class& connection, Channel channel, const Deadline& deadline) {
  do {
    Frame frame = nextFrame(connection, deadline);
    if (frame.bytes.size() >= kShortestUnaskedFrame) {
      frame = NetLinkPro_TCPEmpfangen(connection, deadline);
    }
    if (!frame.outcome.done()) {
      return frame;
    }
    if (channel == Channel::Data || !carriesPdu(frame.bytes)) {
      const bool hasMpiHeader = channel != Channel::Gateway && frame.bytes.size() > kTelegramInFrame;
      return {frame.outcome, frame.bytes.subspan(hasMpiHeader ? kTelegramInFrame : kLengthSize)};
    }
  } while (!deadline.expired());
  return {{Outcome::Silent}};
}

Frame NetLinkPro_TelegrammEmpfangen(TMPI_V2Class& connection, Channel channel) {
  return NetLinkPro_TelegrammEmpfangenMitTimeOut(connection, channel, netLinkProDeadline(connection));
}

}  // namespace tq4::netlink_pro
