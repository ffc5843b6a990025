#include "transport/gateway/network/adapters.h"

#include <algorithm>

#include "support/ip_address.h"
#include "support/text.h"

namespace tq4::network {
namespace {

using platform::NetworkAdapter;

// A capture device is named like its adapter, behind a prefix: "\Device\NPF_{GUID}".
std::string_view withoutCapturePrefix(std::string_view name) {
  const std::size_t brace = name.find('{');
  return brace == std::string_view::npos ? name : name.substr(brace);
}

bool matches(std::string_view own, std::string_view wanted) { return !wanted.empty() && own == wanted; }

const NetworkAdapter* findByName(AdapterList adapters, std::string_view name) {
  const auto found = std::find_if(adapters.begin(), adapters.end(),
                                  [&](const NetworkAdapter& adapter) { return matches(adapter.name, name); });
  return found != adapters.end() ? &*found : nullptr;
}

}  // namespace

int Netz_GetNetAdapterImPC(AdapterList adapters, MPI_DLL_NETZWERK_ADAPTER_STRUCT* const* records) {
  int count = 0;
  for (const NetworkAdapter& adapter : adapters) {
    for (const Ipv4Address& address : adapter.addresses) {
      if (count == TQ4_MAX_NETWORK_ENTRIES || records[count] == nullptr) {
        return count;
      }
      MPI_DLL_NETZWERK_ADAPTER_STRUCT& record = *records[count++];
      copyText(record.name, adapter.name);
      copyText(record.description, adapter.description);
      copyText(record.ipAddress, toText(address));
    }
  }
  return count;
}

int Netz_GetAnzahlNetAdapterMitGueltigerIP(AdapterList adapters) {
  int count = 0;
  for (const NetworkAdapter& adapter : adapters) {
    count += static_cast<int>(std::count_if(adapter.addresses.begin(), adapter.addresses.end(), namesAHost));
  }
  return count;
}

bool Netz_IstNetAdapterImPCVorhandenUndMitIPGueltig(AdapterList adapters, std::string_view name,
                                                    std::string_view ipAddress) {
  const NetworkAdapter* const adapter = findByName(adapters, name);
  return adapter != nullptr && std::any_of(adapter->addresses.begin(), adapter->addresses.end(),
                                           [&](const Ipv4Address& address) { return toText(address) == ipAddress; });
}

bool Netz_GetIPAdresseVonNetAdapter(AdapterList adapters, std::string_view name, std::span<char> ipAddress) {
  const NetworkAdapter* const adapter = findByName(adapters, withoutCapturePrefix(name));
  copyText(ipAddress, adapter != nullptr ? toText(adapter->addresses.front()) : "");
  return adapter != nullptr;
}

bool Netz_GetErstenNetAdapterImPCMitGueltigerIP(AdapterList adapters, std::span<char> name, std::span<char> description,
                                                std::span<char> ipAddress) {
  for (const NetworkAdapter& adapter : adapters) {
    const auto address = std::find_if(adapter.addresses.begin(), adapter.addresses.end(), namesAHost);
    if (address != adapter.addresses.end()) {
      copyText(name, adapter.name);
      copyText(description, adapter.description);
      copyText(ipAddress, toText(*address));
      return true;
    }
  }
  for (const std::span<char> text : {name, description, ipAddress}) {
    copyText(text, "");
  }
  return false;
}

bool Netz_GetNetAdapterBeschreibungZuName(AdapterList adapters, std::string_view name, std::span<char> description) {
  const NetworkAdapter* const adapter = findByName(adapters, name);
  copyText(description, adapter != nullptr ? adapter->description : "");
  return adapter != nullptr;
}

std::optional<platform::MacAddress> Netz_GetMacAdresseVonNetAdapter(AdapterList adapters, std::string_view description,
                                                                    std::string_view name) {
  for (const NetworkAdapter& adapter : adapters) {
    if (matches(adapter.description, description) || matches(adapter.name, withoutCapturePrefix(name))) {
      return adapter.mac;
    }
  }
  return std::nullopt;
}

}  // namespace tq4::network
