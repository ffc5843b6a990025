#include "transport/tcp/iso/link.h"

#include "support/hex_literal.h"

namespace tq4::iso {
namespace {

using dialog::Outcome;
using platform::IoStatus;

constexpr std::size_t kTpktSize = 4;
constexpr std::size_t kFrameLength = 2;
constexpr std::size_t kCotpCode = 5;
constexpr std::size_t kDataHeaderSize = 7;
constexpr std::size_t kLongestFrameSent = 1000;
constexpr std::size_t kLongestFrameReceived = 500;
constexpr std::uint8_t kConnectionConfirm = 0xD0;
constexpr std::uint8_t kDataUnit = 0xF0;
// Far more than abandoned requests leave behind.
constexpr int kMostPassedOver = 256;

constexpr auto LeerTelegramm = hex("03 00 00 07 02 F0 00");

bool writeDataFrame(Bytes pdu, ByteWriter& frame) {
  return frame.bytes({0x03, 0x00}).u16(kDataHeaderSize + pdu.size()).bytes({0x02, 0xF0, 0x80}).bytes(pdu).ok();
}

bool isEmptyFrame(Bytes frame) {
  ByteReader in{frame};
  return frame.size() == LeerTelegramm.size() && in.u8At(0) == LeerTelegramm[0] &&
         in.u8At(kTpktSize) == LeerTelegramm[kTpktSize];
}

}  // namespace

std::chrono::microseconds IsoLink::readTimeout() const {
  return std::chrono::microseconds{connection().TimeOutLesen_ZRT_RFC1006};
}

bool IsoLink::RFC1006_SocketSenden(Bytes frame, Secret secret) {
  const std::chrono::microseconds timeout{connection().TimeOutSchreiben_ZRT_RFC1006};
  return state_.RFC1006Socket.send(connection(), frame, timeout, secret);
}

Outcome IsoLink::sendJob(Bytes pdu, Secret secret) {
  ByteBuffer<kLongestFrameSent> frame;
  if (!writeDataFrame(pdu, frame)) {
    return Outcome::of(false);
  }
  state_.lateAnswers.mark(frame.written().subspan(kDataHeaderSize));
  if (!RFC1006_SocketSenden(frame.written(), secret.behind(kDataHeaderSize))) {
    state_.lateAnswers.settle();
    return Outcome::of(false);
  }
  return Outcome::of(true);
}

Outcome IsoLink::sendReply(Bytes pdu) {
  ByteBuffer<kLongestFrameSent> frame;
  return Outcome::of(writeDataFrame(pdu, frame) && RFC1006_SocketSenden(frame.written()));
}

IsoLink::Frame IsoLink::nextFrame(const platform::Deadline& deadline) {
  dialog::TcpStream& stream = state_.RFC1006Socket;
  IoStatus status = stream.fill(kTpktSize, deadline);
  if (status == IoStatus::Done) {
    const std::size_t length = ByteReader{stream.pending()}.u16At(kFrameLength);
    if (length < kDataHeaderSize || length > kLongestFrameReceived) {
      stream.take(connection(), stream.pending().size());
      return {Outcome::of(false)};
    }
    status = stream.fill(length, deadline);
    if (status == IoStatus::Done) {
      return {Outcome::of(true), stream.take(connection(), length)};
    }
  }
  return {{status == IoStatus::TimedOut ? Outcome::Silent : Outcome::Failed}};
}

// Some CPUs send empty frames ahead of the answer.
IsoLink::Frame IsoLink::RFC1006_TelegrammEmpfangen(const platform::Deadline& deadline) {
  Frame frame = nextFrame(deadline);
  while (frame.outcome.done() && isEmptyFrame(frame.bytes)) {
    if (deadline.expired()) {
      return {{Outcome::Silent}};
    }
    frame = nextFrame(deadline);
  }
  return frame;
}

dialog::Received IsoLink::receive(dialog::Expect expect, std::chrono::microseconds timeout) {
  const platform::Deadline deadline{timeout.count() != 0 ? timeout : readTimeout()};
  state_.lateAnswers.expect(expect);
  do {
    const Frame frame = RFC1006_TelegrammEmpfangen(deadline);
    if (!frame.outcome.done()) {
      return {frame.outcome};
    }
    const MutableBytes pdu = frame.bytes.subspan(frame.bytes.size() > kDataHeaderSize ? kDataHeaderSize : 0);
    if (state_.lateAnswers.admit(pdu, connection().outstanding)) {
      return {.pdu = pdu};
    }
  } while (!deadline.expired());
  return {{Outcome::Silent}};
}

Outcome IsoLink::confirm() {
  state_.lateAnswers.settle();
  return Outcome::of(RFC1006_SocketSenden(LeerTelegramm));
}

bool IsoLink::discardPush() {
  return receive(dialog::Expect::CyclicPush, std::chrono::milliseconds{50}).outcome.done();
}

bool IsoLink::requestConnection(Bytes request) {
  if (!RFC1006_SocketSenden(request)) {
    return false;
  }
  const platform::Deadline deadline{readTimeout()};
  Frame frame = RFC1006_TelegrammEmpfangen(deadline);
  // Over a connection that stays up, the CPU may still send what it owes for earlier jobs ahead of the confirm.
  for (int passedOver = 0; frame.outcome.done() && frame.bytes.size() > kDataHeaderSize &&
                           ByteReader{frame.bytes}.u8At(kCotpCode) == kDataUnit && passedOver < kMostPassedOver;
       ++passedOver) {
    connection().outstanding.passOver(frame.bytes.subspan(kDataHeaderSize));
    frame = RFC1006_TelegrammEmpfangen(deadline);
  }
  const Bytes answer = frame.bytes;
  return answer.size() == request.size() && ByteReader{answer}.u8At(kCotpCode) == kConnectionConfirm &&
         RFC1006_SocketSenden(LeerTelegramm);
}

}  // namespace tq4::iso
