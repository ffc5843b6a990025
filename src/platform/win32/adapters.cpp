#include "platform/adapters.h"

#include "platform/win32/sockets.h"

#include <iphlpapi.h>

#include <algorithm>
#include <bit>

namespace tq4::platform {
namespace {

NetworkAdapter toAdapter(const IP_ADAPTER_INFO& info) {
  NetworkAdapter adapter{.name = info.AdapterName, .description = info.Description};
  std::copy_n(info.Address, adapter.mac.size(), adapter.mac.begin());
  for (const IP_ADDR_STRING* entry = &info.IpAddressList; entry != nullptr; entry = entry->Next) {
    const char* const text = entry->IpAddress.String;
    adapter.addresses.push_back(*text != '\0' ? std::bit_cast<Ipv4Address>(::inet_addr(text)) : Ipv4Address{});
  }
  return adapter;
}

}  // namespace

std::optional<std::vector<NetworkAdapter>> networkAdapters() {
  std::vector<IP_ADAPTER_INFO> buffer;
  ULONG size = 0;
  ULONG result = ERROR_BUFFER_OVERFLOW;
  while (result == ERROR_BUFFER_OVERFLOW) {
    buffer.resize(size / sizeof(IP_ADAPTER_INFO) + 1);
    size = static_cast<ULONG>(buffer.size() * sizeof(IP_ADAPTER_INFO));
    result = ::GetAdaptersInfo(buffer.data(), &size);
  }
  if (result != NO_ERROR) {
    return std::nullopt;
  }
  std::vector<NetworkAdapter> adapters;
  for (const IP_ADAPTER_INFO* info = buffer.data(); info != nullptr; info = info->Next) {
    adapters.push_back(toAdapter(*info));
  }
  return adapters;
}

}  // namespace tq4::platform
