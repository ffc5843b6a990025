#include "transport/serial/frame.h"

#include <algorithm>

namespace tq4::serial {

bool writeFrame(Bytes telegram, ByteWriter& frame) {
  for (const std::uint8_t byte : telegram) {
    frame.fill(byte == DLE ? 2 : 1, byte);
  }
  frame.bytes({DLE, ETX});
  std::uint8_t check = 0;
  for (const std::uint8_t byte : frame.written()) {
    check ^= byte;
  }
  return frame.u8(check).ok();
}

Secret secretInFrame(Bytes telegram, Secret secret) {
  const auto positionOf = [telegram](std::size_t index) {
    const Bytes before = telegram.first(std::min(index, telegram.size()));
    return before.size() + static_cast<std::size_t>(std::count(before.begin(), before.end(), DLE));
  };
  return {positionOf(secret.offset), positionOf(secret.offset + secret.length) - positionOf(secret.offset)};
}

void FrameReceiver::take(std::uint8_t byte) {
  // The adapter repeats its STX until it has the grant, and a repeat may cross it. No telegram begins with STX.
  if (state_ == State::Start && byte == STX) {
    return;
  }
  check_ ^= byte;
  switch (state_) {
    case State::Start:
    case State::Data: state_ = byte == DLE ? State::BehindDle : store(byte); break;
    case State::BehindDle: state_ = byte == ETX ? State::CheckByte : store(byte); break;
    case State::CheckByte: state_ = check_ == 0 ? State::Complete : State::BadCheckByte; break;
    default: break;
  }
}

}  // namespace tq4::serial
