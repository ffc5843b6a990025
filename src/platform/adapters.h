// The PC's network adapters.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/tcp_socket.h"

namespace tq4::platform {

using MacAddress = std::array<std::uint8_t, 6>;

struct NetworkAdapter {
  std::string name;         // a GUID in braces on Windows, the interface name elsewhere
  std::string description;  // the interface name again where the system keeps no description
  MacAddress mac{};
  std::vector<Ipv4Address> addresses;  // never empty: an adapter without an address has 0.0.0.0
};

// In the system's order, without loopback. Nothing when the system does not tell.
std::optional<std::vector<NetworkAdapter>> networkAdapters();

}  // namespace tq4::platform
