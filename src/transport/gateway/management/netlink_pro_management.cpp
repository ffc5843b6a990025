#include "transport/gateway/management/netlink_pro_management.h"

#include "support/scoped_value.h"
#include "transport/gateway/error_words.h"
#include "transport/gateway/management/broadcast.h"
#include "transport/gateway/management/netlink_pro_messages.h"
#include "transport/gateway/netlink_pro/frames.h"
#include "transport/gateway/netlink_pro/netlink_pro.h"

namespace tq4::management {
namespace {

using namespace netlink_pro;
using platform::IoStatus;
using Record = NETLINKPRO_TCP_PARAMETER_STRUCT;

constexpr int kRequestNotSent = 615;
constexpr int kTooManyGateways = 617;

constexpr Broadcast::Family kNetLinkPros{.localPort = 25342,
                                         .gatewayPort = 25343,
                                         .unusableCard = errors::kNetLinkProBindFailed,
                                         .notSent = kRequestNotSent};
constexpr std::chrono::seconds kSearchPatience{4};
constexpr std::chrono::seconds kUdpReplyTimeout{9};
constexpr std::chrono::seconds kPasswordSendTimeout{3};
constexpr std::int32_t kTcpTimeoutMicroseconds = 6'000'000;

// `accept` gives the result for a positive reply.
template <class Accept>
int resultOf(const ManagementRequest& request, Bytes reply, Accept accept) {
  return isPositive(reply, request.command()) ? accept(reply) : refusalIn(reply);
}

int acceptParameters(Bytes reply) {
  Record scratch{};
  return NetLinkPro_TCPParameterAntwortZerlegen(scratch, reply) ? 0 : kUnusableReply;
}

int acceptStatus(Bytes reply) { return statusOf(reply) == 0 ? 0 : refusalIn(reply); }

template <class Wanted, class Accept>
int byBroadcast(const TMPI_V2Class& connection, const ManagementRequest& request, std::chrono::microseconds sendTimeout,
                Wanted wanted, Accept accept) {
  Broadcast broadcast;
  if (const int result = broadcast.send(connection, kNetLinkPros, request.bytes(), sendTimeout)) {
    return result;
  }
  const Broadcast::Reply reply = broadcast.await(kUdpReplyTimeout, wanted);
  return reply.status == IoStatus::Done ? resultOf(request, messageIn(reply.bytes), accept)
                                        : errors::kNetLinkProNotReceived;
}

template <class Accept>
int exchange(TMPI_V2Class& connection, const ManagementRequest& request, Accept accept) {
  const ScopedValue sendTimeout{connection.NetLinkProTimeOutSchreiben, kTcpTimeoutMicroseconds};
  const ScopedValue receiveTimeout{connection.NetLinkProTimeOutLesen, kTcpTimeoutMicroseconds};
  if (!NetLinkPro_TCPSenden(connection, request.bytes(), request.secret())) {
    return kRequestNotSent;
  }
  const Frame reply = NetLinkPro_TCPEmpfangen(connection, netLinkProDeadline(connection), request.secret());
  return reply.outcome.done() ? resultOf(request, reply.bytes, accept) : reply.result();
}

template <class Accept>
int overTcp(TMPI_V2Class& connection, std::string_view ipText, const ManagementRequest& request, Accept accept) {
  if (const int result = NetLinkPro_VerbindungAufbauen(connection, ipText)) {
    return result;
  }
  const int result = exchange(connection, request, accept);
  NetLinkPro_VerbindungAbbauen(connection);
  return result;
}

}  // namespace

std::string_view netLinkProDefaultPassword() { return TQ4_NETLINK_PRO_PASSWORD; }

int NetLinkPro_FindNetLink(const TMPI_V2Class& connection, std::vector<Record>& found, int capacity,
                           std::chrono::microseconds sendTimeout) {
  const ManagementRequest request{Command::ReadParameters};
  Broadcast broadcast;
  if (const int result = broadcast.send(connection, kNetLinkPros, request.bytes(), sendTimeout)) {
    return result;
  }
  // A gateway that says it sends its parameters and then announces or holds too few of them ends the search: passing
  // over it would hide a gateway that is there.
  const auto positive = [&](const Broadcast::Reply& reply) { return isPositive(reply.bytes, request.command()); };
  for (;;) {
    const Broadcast::Reply reply = broadcast.await(kSearchPatience, positive);
    if (reply.status != IoStatus::Done) {
      return reply.status == IoStatus::TimedOut ? 0 : errors::kNetLinkProNotReceived;
    }
    if (std::ssize(found) >= capacity) {
      return kTooManyGateways;
    }
    Record record{};
    if (!NetLinkPro_TCPParameterAntwortZerlegen(record, messageIn(reply.bytes))) {
      return kUnusableReply;
    }
    found.push_back(record);
  }
}

// A refusal names no gateway, and the record may hold a new IP address, so it counts from any sender.
int NetLinkPro_NetLinkParametrieren_UDP(const TMPI_V2Class& connection, const Record& record,
                                        std::chrono::microseconds sendTimeout) {
  const auto wanted = [&](const Broadcast::Reply& reply) { return !describesAnother(reply.bytes, record); };
  return byBroadcast(connection, ManagementRequest{record}, sendTimeout, wanted, acceptParameters);
}

int NetLinkPro_NetLinkPasswortSetzen_UDP(const TMPI_V2Class& connection, std::string_view ipText,
                                         std::optional<std::string_view> oldPassword, std::string_view newPassword) {
  const std::optional<Ipv4Address> gateway = parseHostAddress(ipText);
  if (!gateway) {
    return kUnusableReply;
  }
  if (!oldPassword && netLinkProDefaultPassword().empty()) {
    return kWrongPassword;
  }
  const ManagementRequest request{*gateway, oldPassword.value_or(netLinkProDefaultPassword()), newPassword};
  const auto wanted = [&](const Broadcast::Reply& reply) { return reply.sender == *gateway; };
  // Over UDP the positive head is the gateway's whole yes: what byte follows it, if any, is no status.
  return byBroadcast(connection, request, kPasswordSendTimeout, wanted, [](Bytes) { return 0; });
}

int NetLinkPro_NetLinkTCPParameterLesen_TCP(TMPI_V2Class& connection, std::string_view ipText, Record& record) {
  return overTcp(connection, ipText, ManagementRequest{Command::ReadParameters}, [&](Bytes reply) {
    return NetLinkPro_TCPParameterAntwortZerlegen(record, reply) ? 0 : kUnusableReply;
  });
}

int NetLinkPro_NetLinkParametrieren_TCP(TMPI_V2Class& connection, std::string_view ipText, const Record& record,
                                        bool& timeExpired) {
  const int result = overTcp(connection, ipText, ManagementRequest{record}, acceptParameters);
  timeExpired = result == kTimeExpired;
  return result;
}

int NetLinkPro_NetLinkPasswortSetzen_TCP(TMPI_V2Class& connection, std::string_view ipText,
                                         std::string_view oldPassword, std::string_view newPassword) {
  const std::optional<Ipv4Address> gateway = parseHostAddress(ipText);
  if (!gateway) {
    NetLinkPro_VerbindungAbbauen(connection);
    return kUnusableReply;
  }
  return overTcp(connection, ipText, ManagementRequest{*gateway, oldPassword, newPassword}, acceptStatus);
}

int NetLinkPro_NetLinkReset_TCP(TMPI_V2Class& connection, std::string_view ipText) {
  return overTcp(connection, ipText, ManagementRequest{Command::Reset}, acceptStatus);
}

int NetLinkPro_NetLinkFirmwareDatenLesen_TCP(TMPI_V2Class& connection, std::string_view ipText,
                                             NETLINKPRO_FIRMWARE_PARAMETER_STRUCT& firmware) {
  return overTcp(connection, ipText, ManagementRequest{Command::Firmware},
                 [&](Bytes reply) { return NetLinkPro_FirmwareAntwortZerlegen(firmware, reply) ? 0 : kUnusableReply; });
}

}  // namespace tq4::management
