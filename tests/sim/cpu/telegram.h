// The S7 PDU as the CPU takes it apart and puts it together.
#pragma once

#include "sim/buffer.h"

namespace tq4::sim {

enum class PduType : std::uint8_t { Job = 1, Ack = 2, AckData = 3, Userdata = 7 };

namespace error {
constexpr std::uint16_t kNotImplemented = 0x8104;
constexpr std::uint16_t kWrongState = 0x8402;
constexpr std::uint16_t kOutOfSequence = 0x8404;
constexpr std::uint16_t kWrongPduSize = 0x8500;
constexpr std::uint16_t kWrongMode = 0xD081;
constexpr std::uint16_t kNoSuchLevel = 0xD044;
constexpr std::uint16_t kNoSuchJob = 0xD0A5;
constexpr std::uint16_t kNoSuchBlock = 0xD209;
constexpr std::uint16_t kNoMoreBlocks = 0xD20E;
constexpr std::uint16_t kWrongBlockLength = 0xD219;
constexpr std::uint16_t kProtected = 0xD241;
constexpr std::uint16_t kNoSuchList = 0xD401;
constexpr std::uint16_t kNoSuchIndex = 0xD402;
constexpr std::uint16_t kWrongPassword = 0xD602;
constexpr std::uint16_t kAlreadyLegitimised = 0xD603;
constexpr std::uint16_t kNoPasswordSet = 0xD605;
}  // namespace error

// Header, long parameter and data head of a userdata answer.
constexpr std::size_t kUserdataOverhead = 26;

// What goes with a part of an upload: header, parameter and data head.
constexpr std::size_t kTransferOverhead = 18;

// A view of a PDU. Throws std::logic_error when its lengths do not add up.
struct Telegram {
  explicit Telegram(View pdu);

  [[nodiscard]] std::uint8_t function() const { return byteAt(parameter, 0); }
  // Of userdata only.
  [[nodiscard]] std::uint8_t group() const { return byteAt(parameter, 5) & 0x0F; }
  [[nodiscard]] std::uint8_t subfunction() const { return byteAt(parameter, 6); }
  [[nodiscard]] std::uint8_t sequence() const { return byteAt(parameter, 7); }
  [[nodiscard]] View payload() const { return slice(data, 4, wordAt(data, 2)); }

  PduType type;
  std::uint16_t reference;
  View parameter;
  View data;
};

struct UserdataHead {
  std::uint8_t group;
  std::uint8_t subfunction;
  std::uint8_t sequence;
  // Not zero in every part of an answer that has several.
  std::uint8_t dataUnit = 0;
  bool more = false;
  std::uint16_t error = 0;
};

Buffer job(std::uint16_t reference, View parameter);
Buffer ack(std::uint16_t reference, std::uint16_t error);
Buffer ackData(std::uint16_t reference, View parameter, View data = {}, std::uint16_t error = 0);
Buffer userdataAnswer(std::uint16_t reference, const UserdataHead& head, View payload);
// Sent unasked, and so without a reference.
Buffer userdataPush(const UserdataHead& head, View payload);

// What the CPU would have sent in place of `pdu` had it failed with `errorWord`.
Buffer refusalInPlaceOf(View pdu, std::uint16_t errorWord);

}  // namespace tq4::sim
