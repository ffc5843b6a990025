// Finding NetLink and NL50 gateways by broadcast, and lending them an IP address.
#pragma once

#include <array>
#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "core/connection.h"
#include "support/ip_address.h"

namespace tq4::management {

// A gateway as a search finds it and a set-IP request names it.
struct NetLinkIdentity {
  Ipv4Address address{};
  std::uint32_t deviceId = 0;
  std::array<std::uint8_t, 4> extraBytes{};
  std::string name;
};

struct NetLinkDiscoveryReply {
  std::uint32_t status;
  NetLinkIdentity gateway;
};

// None for less than a whole record.
std::optional<NetLinkDiscoveryReply> parseDiscoveryReply(Bytes datagram);

int NetLink_FindNetLink(const TMPI_V2Class& connection, std::vector<NetLinkIdentity>& found,
                        std::chrono::microseconds sendTimeout);
int NetLink_FindNetLink_NL50(const TMPI_V2Class& connection, std::vector<NetLinkIdentity>& found,
                             std::chrono::microseconds sendTimeout);

struct DiscoveryTimeouts {
  std::chrono::microseconds send;
  std::chrono::microseconds receive;
};

int NetLink_SetIPAdresseImRAM(const TMPI_V2Class& connection, const Ipv4Address& address, std::uint32_t deviceId,
                              DiscoveryTimeouts timeouts);
// The address in `gateway` is the new one.
int NetLink_SetIPAdresseImRAM_NL50(const TMPI_V2Class& connection, const NetLinkIdentity& gateway,
                                   DiscoveryTimeouts timeouts);

}  // namespace tq4::management
