#include "platform/adapters.h"

#include <ifaddrs.h>
#include <net/if.h>
#include <netpacket/packet.h>

#include <algorithm>
#include <memory>
#include <string_view>

#include "platform/posix/sockets.h"

namespace tq4::platform {
namespace {

NetworkAdapter& adapterOf(std::vector<NetworkAdapter>& adapters, std::string_view label) {
  // A further address may go by a label such as "eth0:1".
  const std::string name{label.substr(0, label.find(':'))};
  const auto known =
      std::find_if(adapters.begin(), adapters.end(), [&](const NetworkAdapter& each) { return each.name == name; });
  return known != adapters.end() ? *known : adapters.emplace_back(NetworkAdapter{.name = name, .description = name});
}

}  // namespace

std::optional<std::vector<NetworkAdapter>> networkAdapters() {
  ifaddrs* first = nullptr;
  if (::getifaddrs(&first) != 0) {
    return std::nullopt;
  }
  const std::unique_ptr<ifaddrs, void (*)(ifaddrs*)> owner{first, ::freeifaddrs};

  std::vector<NetworkAdapter> adapters;
  for (const ifaddrs* entry = first; entry != nullptr; entry = entry->ifa_next) {
    if (entry->ifa_addr == nullptr || (entry->ifa_flags & IFF_LOOPBACK) != 0) {
      continue;
    }
    if (entry->ifa_addr->sa_family == AF_INET) {
      const auto* internet = reinterpret_cast<const sockaddr_in*>(entry->ifa_addr);
      adapterOf(adapters, entry->ifa_name).addresses.push_back(octets(internet->sin_addr));
    } else if (entry->ifa_addr->sa_family == AF_PACKET) {
      const auto* link = reinterpret_cast<const sockaddr_ll*>(entry->ifa_addr);
      if (link->sll_halen == sizeof(MacAddress)) {
        std::copy_n(link->sll_addr, link->sll_halen, adapterOf(adapters, entry->ifa_name).mac.begin());
      }
    }
  }
  for (NetworkAdapter& adapter : adapters) {
    if (adapter.addresses.empty()) {
      adapter.addresses.emplace_back();
    }
  }
  return adapters;
}

}  // namespace tq4::platform
