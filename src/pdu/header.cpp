#include "pdu/header.h"

#include "support/hex_literal.h"

namespace tq4::pdu {
namespace {

constexpr std::uint8_t kProtocolId = 0x32;
constexpr auto kLongParameterHead = hex("00 01 12 08 12");

bool isUserdata(Bytes pdu, std::uint8_t type, Function function) {
  ByteReader in{pdu};
  return hasUserdataHeader(pdu) && in.u8At(kTypeAndGroup) == (type | function.group) &&
         (!function.subfunction || in.u8At(kSubfunction) == function.subfunction);
}

}  // namespace

Type typeOf(Bytes pdu) {
  ByteReader in{pdu};
  return in.u8At(0) == kProtocolId ? static_cast<Type>(in.u8At(kType)) : Type::None;
}

Bytes declaredPart(Bytes pdu) { return declaredPart(pdu, typeOf(pdu)); }

Bytes declaredPart(Bytes pdu, Type layout) {
  if (typeOf(pdu) == Type::None) {
    return pdu;
  }
  ByteReader in{pdu};
  const std::size_t header = layout == Type::Ack || layout == Type::AckData ? kAckHeaderSize : kHeaderSize;
  const std::size_t declared = header + in.u16At(kParameterLength) + in.u16At(kDataLength);
  return in.ok() && declared < pdu.size() ? pdu.first(declared) : pdu;
}

std::uint16_t referenceOf(Bytes pdu) { return ByteReader{pdu}.u16At(kReference); }

std::uint16_t jobOf(Bytes pdu) { return ByteReader{pdu}.u16At(kSubfunction); }

Function functionOf(Bytes request) {
  ByteReader in{request};
  return {lowByte(in.u8At(kTypeAndGroup) & 0x0FU), in.u8At(kSubfunction)};
}

bool isAckData(Bytes pdu, std::uint16_t reference) {
  return pdu.size() >= kAckHeaderSize && typeOf(pdu) == Type::AckData && referenceOf(pdu) == reference;
}

bool hasUserdataHeader(Bytes pdu) {
  return pdu.size() >= kUserdataHeaderSize && typeOf(pdu) == Type::Userdata &&
         sameBytes(pdu.subspan(kHeaderSize, kLongParameterHead.size()), kLongParameterHead);
}

bool isResponse(Bytes pdu, Function function, std::optional<std::uint16_t> reference) {
  return isUserdata(pdu, kResponse, function) && (!reference || referenceOf(pdu) == reference);
}

bool isPush(Bytes pdu, Function function) { return isUserdata(pdu, kPush, function); }

bool isAnswer(Bytes pdu) {
  const Type type = typeOf(pdu);
  return type == Type::Ack || type == Type::AckData ||
         (type == Type::Userdata && (ByteReader{pdu}.u8At(kTypeAndGroup) & kResponse) != 0);
}

ErrorWord ackError(Bytes pdu) { return ByteReader{pdu}.u16At(kAckError); }

ErrorWord userdataError(Bytes pdu) { return ByteReader{pdu}.u16At(kUserdataError); }

std::optional<std::size_t> S7_SZLDatenAnfangSuchen(Bytes answer, std::size_t start) {
  ByteReader in{answer};
  for (std::size_t offset = start; in.has(offset, 2); ++offset) {
    if (in.u16At(offset) == kOctetStringOk) {
      return offset;
    }
  }
  return std::nullopt;
}

}  // namespace tq4::pdu
