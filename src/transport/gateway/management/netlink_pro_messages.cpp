#include "transport/gateway/management/netlink_pro_messages.h"

#include "support/text.h"
#include "transport/gateway/netlink_pro/frames.h"

namespace tq4::management {
namespace {

using Record = NETLINKPRO_TCP_PARAMETER_STRUCT;

constexpr std::size_t kMarkAt = 2;
constexpr std::size_t kCommandAt = 3;
constexpr std::size_t kDirectionAt = 4;
constexpr std::size_t kData = 5;

constexpr std::uint8_t kMark = 0x13;
constexpr std::uint8_t kRequest = 0x02;
constexpr std::uint8_t kPositive = 0x20;

// With the terminator.
constexpr std::size_t kPasswordSize = 9;
constexpr std::size_t kMacInBlock = 16;
constexpr std::size_t kText2InBlock = 32;

constexpr std::size_t kHeadingSizes[]{40, 20, 20};
constexpr std::size_t kFirmwareBytes = 4;

constexpr int kOtherRefusal = 606;
constexpr std::pair<std::uint8_t, int> kRefusals[]{
    {0xF0, 612},             // the flash cannot be written
    {0xF2, 611},             // busy
    {0xF3, kTimeExpired},    //
    {0xF4, kWrongPassword},  //
    {0xF5, 608},             // wrong length
    {0xF7, 607},             // wrong serial number
};

bool hasPositiveHead(Bytes reply) {
  ByteReader in{reply};
  return in.u8At(kMarkAt) == kMark && in.u8At(kDirectionAt) == kPositive;
}

// A field of `size` bytes, of which the last is always a terminator.
void putText(ByteWriter& out, std::string_view text, std::size_t size) {
  text = text.substr(0, size - 1);
  out.bytes(asBytes(text)).fill(size - text.size());
}

void takeText(ByteReader& in, std::span<char> field, std::size_t size) {
  copyText(field, textIn(asText(in.bytes(size))));
}

// A text that runs to its terminator, or to the end of the reply.
void takeText(ByteReader& in, std::span<char> field) {
  const std::size_t length = textIn(asText(in.from(in.position()))).size();
  takeText(in, field, length > 0 && length == in.remaining() ? length : length + 1);
}

void NetLinkPro_TCPParameterBlockAufbauen(const Record& record, ByteWriter& out) {
  out.u16(record.version).u16(record.number);
  out.bytes(record.ipAddress).bytes(record.subnetMask).bytes(record.gateway).bytes(record.mac);
  putText(out, textIn(record.text1), sizeof record.text1);
  putText(out, textIn(record.text2), sizeof record.text2);
  putText(out, textIn(record.text3), sizeof record.text3);
  out.u8(record.byte1).u16(record.word1).u8(record.byte2).u16(record.word2);
  for (const auto& quadruple : record.quadruples) {
    out.bytes(quadruple);
  }
}

}  // namespace

ManagementRequest::ManagementRequest(Command command) : command_{command} {
  bytes_.fill(netlink_pro::kLengthSize).bytes({kMark, static_cast<std::uint8_t>(command), kRequest});
  enterLength();
}

ManagementRequest::ManagementRequest(const Record& record) : ManagementRequest{Command::WriteParameters} {
  NetLinkPro_TCPParameterBlockAufbauen(record, bytes_);
  enterLength();
}

ManagementRequest::ManagementRequest(const Ipv4Address& gateway, std::string_view oldPassword,
                                     std::string_view newPassword)
    : ManagementRequest{Command::SetPassword} {
  bytes_.bytes(gateway);
  putText(bytes_, oldPassword, kPasswordSize);
  putText(bytes_, newPassword, kPasswordSize);
  enterLength();
}

void ManagementRequest::enterLength() { bytes_.u16At(0, bytes_.size() - netlink_pro::kLengthSize); }

Secret ManagementRequest::secret() const {
  switch (command_) {
    case Command::SetPassword: return {kData + sizeof(Ipv4Address), 2 * kPasswordSize};
    // The gateway can refuse a block for its password, and this is the one text of that size.
    case Command::ReadParameters:
    case Command::WriteParameters: return {kData + kText2InBlock, kPasswordSize};
    default: return {};
  }
}

Bytes messageIn(Bytes datagram) {
  ByteReader in{datagram};
  const Bytes message = in.bytesAt(0, netlink_pro::kLengthSize + in.u16At(0));
  return in.ok() ? message : Bytes{};
}

bool isPositive(Bytes reply, Command command) {
  return hasPositiveHead(reply) && reply[kCommandAt] == static_cast<std::uint8_t>(command);
}

std::optional<std::uint8_t> statusOf(Bytes reply) {
  return reply.size() > kData ? std::optional{reply[kData]} : std::nullopt;
}

int refusalIn(Bytes reply) {
  const std::optional<std::uint8_t> status = statusOf(reply);
  for (const auto& [known, result] : kRefusals) {
    if (status == known) {
      return result;
    }
  }
  return status ? kOtherRefusal : kUnusableReply;
}

bool describesAnother(Bytes reply, const Record& record) {
  const Bytes mac = ByteReader{reply}.bytesAt(kData + kMacInBlock, sizeof record.mac);
  return hasPositiveHead(reply) && !mac.empty() && !sameBytes(mac, record.mac);
}

bool NetLinkPro_TCPParameterAntwortZerlegen(Record& record, Bytes reply) {
  ByteReader in{reply};
  in.skip(kData);
  Record read{.version = in.u16(), .number = in.u16()};
  in.into(read.ipAddress);
  in.into(read.subnetMask);
  in.into(read.gateway);
  in.into(read.mac);
  takeText(in, read.text1, sizeof read.text1);
  takeText(in, read.text2, sizeof read.text2);
  takeText(in, read.text3, sizeof read.text3);
  if (read.version >= 2) {
    read.byte1 = in.u8();
    read.word1 = in.u16();
    read.byte2 = in.u8();
    read.word2 = in.u16();
  }
  if (read.version >= 3) {
    for (auto& quadruple : read.quadruples) {
      in.into(quadruple);
    }
  }
  if (!hasPositiveHead(reply) || !in.ok()) {
    return false;
  }
  record = read;
  return true;
}

bool NetLinkPro_FirmwareAntwortZerlegen(NETLINKPRO_FIRMWARE_PARAMETER_STRUCT& firmware, Bytes reply) {
  ByteReader in{reply};
  in.skip(kData);
  NETLINKPRO_FIRMWARE_PARAMETER_STRUCT read = firmware;
  for (std::size_t i = 0; i < std::size(kHeadingSizes); ++i) {
    takeText(in, read.headings[i], kHeadingSizes[i]);
  }
  in.into(MutableBytes{read.bytes}.first(kFirmwareBytes));
  for (auto& text : read.texts) {
    takeText(in, text);
  }
  takeText(in, read.lastText);
  if (!hasPositiveHead(reply) || !in.ok()) {
    return false;
  }
  firmware = read;
  return true;
}

void NetLinkPro_NetLinkProTCPParamStructKopieren(Record& destination, const Record& source) { destination = source; }

}  // namespace tq4::management
