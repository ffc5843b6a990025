#include "transport/gateway/network/node_frames.h"
#include "support/text.h"

namespace tq4::network {
namespace {

constexpr std::size_t kAddressesSize = 2 * sizeof(MacAddress);

std::optional<IpSettings> parseIpSettings(Bytes bytes) {
  ByteReader reader{bytes};
  IpSettings settings{};
  reader.into(settings.address);
  reader.into(settings.subnetMask);
  reader.into(settings.gateway);
  return reader.ok() ? std::optional{settings} : std::nullopt;
}

void append(ByteWriter& frame, const IpSettings& settings) {
  frame.bytes(settings.address).bytes(settings.subnetMask).bytes(settings.gateway);
}

std::string textOf(Bytes bytes) { return std::string{textIn(asText(bytes))}; }

}  // namespace

MacAddress destinationOf(Bytes frame) {
  MacAddress destination{};
  ByteReader{frame}.into(destination);
  return destination;
}

MacAddress sourceOf(Bytes frame) { return destinationOf(ByteReader{frame}.from(sizeof(MacAddress))); }

namespace dcp {
namespace {

constexpr std::uint16_t kVlanTag = 0x8100;
constexpr std::uint16_t kProfinet = 0x8892;
constexpr std::uint32_t kTransactionId = 0x01000001;

// Frame id, service and service type.
constexpr std::uint32_t kIdentifyRequest = 0xFEFE'05'00;
constexpr std::uint32_t kIdentifyResponse = 0xFEFF'05'01;
constexpr std::uint32_t kSetRequest = 0xFEFD'04'00;
constexpr std::uint32_t kSetResponse = 0xFEFD'04'01;

// Option and suboption of a block.
constexpr std::uint16_t kIpParameter = 0x0102;
constexpr std::uint16_t kDeviceVendor = 0x0201;
constexpr std::uint16_t kNameOfStation = 0x0202;
constexpr std::uint16_t kControlResponse = 0x0504;
constexpr std::uint16_t kAllOptions = 0xFFFF;

constexpr std::size_t kBlockHeadSize = 4;
constexpr std::size_t kBlockInfoSize = 2;

// Up to the content of the request's one block.
void appendHead(ByteWriter& frame, std::uint32_t service, std::uint16_t responseDelay, std::uint16_t option,
                std::size_t blockLength) {
  frame.u16(kVlanTag).u16(0).u16(kProfinet).u32(service).u32(kTransactionId).u16(responseDelay);
  frame.u16(kBlockHeadSize + blockLength).u16(option).u16(blockLength);
}

// Empty unless the frame is a whole response of that service.
Bytes blocksOf(Bytes frame, std::uint32_t service) {
  ByteReader reader{frame};
  reader.skip(kAddressesSize);
  std::uint16_t etherType = reader.u16();
  if (etherType == kVlanTag) {
    reader.u16();
    etherType = reader.u16();
  }
  if (etherType != kProfinet || reader.u32() != service) {
    return {};
  }
  reader.skip(sizeof kTransactionId + sizeof(std::uint16_t));
  return reader.bytes(reader.u16());
}

// The content of the first block of that option; nothing when it is missing or reaches beyond the others' end.
std::optional<Bytes> findBlock(Bytes blocks, std::uint16_t wanted) {
  ByteReader reader{blocks};
  while (reader.remaining() > 0) {
    const std::uint16_t option = reader.u16();
    const Bytes content = reader.bytes(reader.u16());
    if (!reader.ok()) {
      break;
    }
    if (option == wanted) {
      return content;
    }
    reader.skip(content.size() % 2);
  }
  return std::nullopt;
}

// The value behind the block information.
std::optional<std::string> blockText(Bytes blocks, std::uint16_t option) {
  const std::optional<Bytes> block = findBlock(blocks, option);
  return block ? std::optional{textOf(ByteReader{*block}.from(kBlockInfoSize))} : std::nullopt;
}

}  // namespace

void appendIdentify(ByteWriter& frame) {
  constexpr std::uint16_t kSpreadAnswers = 256;  // in units of 10 ms
  appendHead(frame, kIdentifyRequest, kSpreadAnswers, kAllOptions, 0);
}

std::optional<NodeIdentity> parseIdentity(Bytes frame) {
  constexpr std::size_t kShortestIdentity = 48;
  const Bytes blocks = blocksOf(frame, kIdentifyResponse);
  if (blocks.size() < kShortestIdentity) {
    return std::nullopt;
  }
  const Bytes ip = ByteReader{findBlock(blocks, kIpParameter).value_or(Bytes{})}.from(kBlockInfoSize);
  return NodeIdentity{.stationType = blockText(blocks, kDeviceVendor),
                      .stationName = blockText(blocks, kNameOfStation).value_or(""),
                      .ip = parseIpSettings(ip)};
}

void appendSetIp(ByteWriter& frame, const IpSettings& settings) {
  constexpr std::uint16_t kSavePermanently = 0x0001;
  appendHead(frame, kSetRequest, 0, kIpParameter, sizeof kSavePermanently + sizeof settings);
  append(frame.u16(kSavePermanently), settings);
}

bool confirmsSetIp(Bytes frame) {
  ByteReader response{findBlock(blocksOf(frame, kSetResponse), kControlResponse).value_or(Bytes{})};
  const std::uint16_t option = response.u16();
  const std::uint8_t error = response.u8();
  return response.ok() && option == kIpParameter && error == 0;
}

}  // namespace dcp

namespace snap {
namespace {

constexpr std::uint16_t kSnapSaps = 0xAAAA;
constexpr std::uint8_t kUnnumberedInformation = 0x03;
constexpr std::array<std::uint8_t, 5> kOuiAndProtocol{0x08, 0x00, 0x06, 0x01, 0xFD};
constexpr std::size_t kLlcSnapSize = 8;

// Offsets count from the LLC header.
constexpr std::size_t kControlOffset = 2;
constexpr std::size_t kFirstTextOffset = 10;
constexpr std::size_t kIpSettingsOffset = 18;

// A text comes behind its length and one more byte. The length of the first counts those two as well.
constexpr std::size_t kTextHeadSize = 2;

void appendRequest(ByteWriter& frame, std::initializer_list<std::uint8_t> command, std::size_t bytesToFollow = 0) {
  frame.u16(kLlcSnapSize + command.size() + bytesToFollow);
  frame.u16(kSnapSaps).u8(kUnnumberedInformation).bytes(kOuiAndProtocol).bytes(command);
}

// From the LLC header on and without the padding. Empty unless the frame is a whole SNAP frame.
Bytes payloadOf(Bytes frame) {
  ByteReader reader{frame};
  reader.skip(kAddressesSize);
  const Bytes payload = reader.bytes(reader.u16());
  return ByteReader{payload}.u16() == kSnapSaps ? payload : Bytes{};
}

}  // namespace

void appendIdentify(ByteWriter& frame) { appendRequest(frame, {0x05, 0x00}); }

std::optional<NodeIdentity> parseIdentity(Bytes frame) {
  constexpr std::size_t kShortestIdentity = 48;
  ByteReader reader{payloadOf(frame)};
  const std::size_t typeLength = reader.u8At(kFirstTextOffset);
  const std::size_t nameOffset = kFirstTextOffset + typeLength;
  const std::size_t nameLength = reader.u8At(nameOffset);
  const Bytes rest = reader.from(nameOffset + kTextHeadSize);
  if (!reader.ok() || reader.size() < kShortestIdentity || typeLength < kTextHeadSize) {
    return std::nullopt;
  }
  return NodeIdentity{
      .stationType = textOf(reader.bytesAt(kFirstTextOffset + kTextHeadSize, typeLength - kTextHeadSize)),
      .stationName = textOf(rest.first(std::min(nameLength, rest.size())))};
}

void appendIpQuery(ByteWriter& frame) { appendRequest(frame, {0x03, 0x00, 0x07, 0x00, 0x02, 0x03}); }

std::optional<IpSettings> parseIpAnswer(Bytes frame) {
  return parseIpSettings(ByteReader{payloadOf(frame)}.from(kIpSettingsOffset));
}

void appendSetIp(ByteWriter& frame, const IpSettings& settings) {
  appendRequest(frame, {0x04, 0x00, 0x07, 0x00, 0x10, 0x02, 0x01, 0x00}, sizeof settings);
  append(frame, settings);
}

bool confirmsSetIp(Bytes frame) { return ByteReader{payloadOf(frame)}.u8At(kControlOffset) == kUnnumberedInformation; }

}  // namespace snap

}  // namespace tq4::network
