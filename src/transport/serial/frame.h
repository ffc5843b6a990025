// The frame around a telegram: its bytes with every DLE doubled, DLE ETX, and the XOR of all that.
#pragma once

#include <cstddef>
#include <cstdint>

#include "core/trace.h"
#include "support/bytes.h"

namespace tq4::serial {

constexpr std::uint8_t STX = 0x02;
constexpr std::uint8_t ETX = 0x03;
constexpr std::uint8_t DLE = 0x10;

constexpr std::size_t kLongestFrameSent = 500;
constexpr std::size_t kLongestTelegramReceived = 259;

using Telegram = ByteBuffer<kLongestTelegramReceived>;

// False when the frame does not fit.
bool writeFrame(Bytes telegram, ByteWriter& frame);
// Where a secret part of the telegram stands in its frame.
Secret secretInFrame(Bytes telegram, Secret secret);

// Takes a frame apart as its bytes arrive.
class FrameReceiver {
 public:
  enum class State { Start, Data, BehindDle, CheckByte, Complete, TooLong, BadCheckByte };

  explicit FrameReceiver(Telegram& telegram) : telegram_{telegram} { telegram_.clear(); }

  [[nodiscard]] State state() const { return state_; }
  [[nodiscard]] bool ended() const { return state_ > State::CheckByte; }
  void take(std::uint8_t byte);

 private:
  State store(std::uint8_t byte) { return telegram_.u8(byte).ok() ? State::Data : State::TooLong; }

  Telegram& telegram_;
  State state_ = State::Start;
  std::uint8_t check_ = 0;
};

}  // namespace tq4::serial
