#include "transport/gateway/management/netlink_discovery.h"

#include "support/hex_literal.h"
#include "support/text.h"
#include "tq4/mpi_v2/netlink_management.h"
#include "transport/gateway/error_words.h"
#include "transport/gateway/management/broadcast.h"

namespace tq4::management {
namespace {

using platform::IoStatus;

constexpr Broadcast::Family kNetLinks{.localPort = 25384,
                                      .gatewayPort = 25383,
                                      .unusableCard = errors::kNetLinkBindFailed,
                                      .notSent = errors::kNetLinkNotSent,
                                      .routing = platform::UdpSocket::Routing::Direct};
constexpr std::chrono::seconds kSearchPatience{3};

constexpr int kOtherDevice = 543;
constexpr int kAddressRefused = 545;

// Requests and replies have one layout.
constexpr std::size_t kStatus = 20;
constexpr std::size_t kPcAddress = 24;
constexpr std::size_t kMark = 30;
constexpr std::size_t kAddress = 32;
constexpr std::size_t kSetIpMark = 36;
constexpr std::size_t kDeviceId = 42;
constexpr std::size_t kExtraBytes = 46;
constexpr std::size_t kName = 50;
constexpr std::size_t kNameSize = 64;
constexpr std::size_t kRecordSize = 114;
constexpr std::size_t kNl50RecordSize = 118;

constexpr std::string_view kNetLinkName = "NL-MPI";
constexpr std::string_view kNl50Name = "NL50MPI";
constexpr auto kStandardExtraBytes = hex("00 00 00 06");

enum class Dialect { NetLink, Nl50 };

struct Request {
  Dialect dialect;
  std::array<std::uint8_t, 9> codes;  // the operation and what follows it
  std::array<std::uint8_t, 6> setIpMark{};
};

constexpr auto kSetIp = hex("00 02 A2 0C 00 19");
constexpr Request kFindNetLink{Dialect::NetLink, hex("01 00 00 00 27 00 00 00 22")};
constexpr Request kFindNl50{Dialect::Nl50, hex("01 00 00 00 01 00 00 00 60")};
constexpr Request kSetNetLinkIp{Dialect::NetLink, hex("03 00 00 48 23 00 00 00 37"), kSetIp};
constexpr Request kSetNl50Ip{Dialect::Nl50, hex("03 00 00 00 01 00 00 00 37"), kSetIp};

int send(Broadcast& broadcast, const TMPI_V2Class& connection, const Request& request, const NetLinkIdentity& gateway,
         std::chrono::microseconds timeout) {
  ByteBuffer<kNl50RecordSize> record{asBytes("HINI")};
  record.bytes(hex("00 00 03 E8 00 00 00")).bytes(request.codes);
  record.fill(kRecordSize - record.size());
  record.bytesAt(kMark, hex("63 28")).bytesAt(kAddress, gateway.address).bytesAt(kSetIpMark, request.setIpMark);
  record.u32At(kDeviceId, gateway.deviceId).bytesAt(kExtraBytes, gateway.extraBytes);
  record.bytesAt(kName, asBytes(gateway.name.substr(0, kNameSize - 1)));
  if (request.dialect == Dialect::Nl50) {
    record.fill(record.remaining()).bytesAt(kPcAddress, connection.networkCard().value_or(Ipv4Address{}));
  }
  return broadcast.send(connection, kNetLinks, record.written(), timeout);
}

bool speaks(const NetLinkIdentity& gateway, Dialect dialect) {
  return gateway.name == kNetLinkName || (dialect == Dialect::Nl50 && gateway.name == kNl50Name);
}

int find(const TMPI_V2Class& connection, const Request& request, std::vector<NetLinkIdentity>& found,
         std::chrono::microseconds sendTimeout) {
  Broadcast broadcast;
  if (const int result = send(broadcast, connection, request, {.extraBytes = kStandardExtraBytes}, sendTimeout)) {
    return result;
  }
  const auto enter = [&](const Broadcast::Reply& datagram) {
    const auto reply = parseDiscoveryReply(datagram.bytes);
    if (!reply || !speaks(reply->gateway, request.dialect)) {
      return false;
    }
    found.push_back(reply->gateway);
    return true;
  };
  IoStatus status = IoStatus::Done;
  while (status == IoStatus::Done && found.size() < TQ4_NETLINK_MOST_GATEWAYS) {
    status = broadcast.await(kSearchPatience, enter).status;
  }
  return status == IoStatus::Failed ? errors::kNetLinkNotReceived : 0;
}

int setIp(const TMPI_V2Class& connection, const Request& request, const NetLinkIdentity& gateway,
          DiscoveryTimeouts timeouts) {
  Broadcast broadcast;
  if (const int result = send(broadcast, connection, request, gateway, timeouts.send)) {
    return result;
  }
  const auto reply = parseDiscoveryReply(broadcast.next(timeouts.receive).bytes);
  if (!reply) {
    return errors::kNetLinkNotReceived;
  }
  const std::uint32_t replier = reply->gateway.deviceId;
  if (!speaks(reply->gateway, request.dialect) || (replier != 0 && replier != gateway.deviceId)) {
    return kOtherDevice;
  }
  return reply->status != 0 && gateway.address != Ipv4Address{} ? kAddressRefused : 0;
}

}  // namespace

std::optional<NetLinkDiscoveryReply> parseDiscoveryReply(Bytes datagram) {
  if (datagram.size() < kRecordSize) {
    return std::nullopt;
  }
  ByteReader in{datagram};
  NetLinkIdentity gateway{.deviceId = in.u32At(kDeviceId)};
  in.intoAt(kAddress, gateway.address);
  in.intoAt(kExtraBytes, gateway.extraBytes);
  gateway.name = textIn(asText(in.bytesAt(kName, kNameSize)));
  return NetLinkDiscoveryReply{in.u32At(kStatus), gateway};
}

int NetLink_FindNetLink(const TMPI_V2Class& connection, std::vector<NetLinkIdentity>& found,
                        std::chrono::microseconds sendTimeout) {
  return find(connection, kFindNetLink, found, sendTimeout);
}

int NetLink_FindNetLink_NL50(const TMPI_V2Class& connection, std::vector<NetLinkIdentity>& found,
                             std::chrono::microseconds sendTimeout) {
  return find(connection, kFindNl50, found, sendTimeout);
}

int NetLink_SetIPAdresseImRAM(const TMPI_V2Class& connection, const Ipv4Address& address, std::uint32_t deviceId,
                              DiscoveryTimeouts timeouts) {
  return setIp(connection, kSetNetLinkIp, {address, deviceId, kStandardExtraBytes, std::string{kNetLinkName}},
               timeouts);
}

int NetLink_SetIPAdresseImRAM_NL50(const TMPI_V2Class& connection, const NetLinkIdentity& gateway,
                                   DiscoveryTimeouts timeouts) {
  return setIp(connection, kSetNl50Ip, gateway, timeouts);
}

}  // namespace tq4::management
