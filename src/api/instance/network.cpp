#include "tq4/mpi_v2/network.h"

#include "api/guard.h"
#include "platform/packet_capture.h"
#include "support/text.h"
#include "transport/gateway/network/adapters.h"
#include "transport/gateway/network/node_search.h"
#include "transport/gateway/network/ping.h"

using namespace tq4;
using namespace tq4::api;
using namespace tq4::network;

namespace {

constexpr std::size_t kAdapterTextSize = sizeof MPI_DLL_NETZWERK_ADAPTER_STRUCT::name;

// These functions want a connection to exist, but have no use for it.
template <class Work>
bool query(int id, bool pointerMissing, Work work) {
  return withConnection(id, false, [&](TMPI_V2Class&) { return !pointerMissing && work(); });
}

// When the system gives no list, `work` still runs on an empty one, so that it clears its outputs.
template <class Work>
bool adapterQuery(int id, bool pointerMissing, Work work) {
  return query(id, pointerMissing, [&] {
    const auto adapters = platform::networkAdapters();
    return work(adapters ? AdapterList{*adapters} : AdapterList{}) && adapters.has_value();
  });
}

template <class Work>
int rawOperation(int id, bool pointerMissing, Work work) {
  return withConnection<int>(id, kUnknownId,
                             [&](TMPI_V2Class&) { return pointerMissing ? kRawEthernetFailed : work(); });
}

template <class Address>
Address addressAt(const unsigned char* bytes) {
  Address address{};
  std::copy_n(bytes, address.size(), address.begin());
  return address;
}

RawPort rawPort(const char* device, const unsigned char* ownMac, int readTimeout) {
  return {device, addressAt<MacAddress>(ownMac), std::chrono::milliseconds{readTimeout}};
}

int searchNodes(decltype(Netz_ErreichbareTeilnehmer) search, int id, MAC_ERREICHBARE_TEILNEHMER_STRUCT* nodes,
                int* count, int readTimeout, const char* device, const unsigned char* ownMac, int maximum) {
  return rawOperation(id, anyNull(nodes, count, device, ownMac), [&] {
    const NodeList list(nodes, maximum > 0 ? maximum : TQ4_MAX_NETWORK_ENTRIES);
    return search(rawPort(device, ownMac, readTimeout), list, *count);
  });
}

int setIpData(decltype(Netz_IPDatenTemporaerSetzen) set, int id, const unsigned char* ipAddress,
              const unsigned char* subnetMask, const unsigned char* gateway, const unsigned char* targetMac,
              const unsigned char* ownMac, int readTimeout, const char* device) {
  return rawOperation(id, anyNull(ipAddress, subnetMask, gateway, targetMac, ownMac, device), [&] {
    return set(
        rawPort(device, ownMac, readTimeout), addressAt<MacAddress>(targetMac),
        {addressAt<Ipv4Address>(ipAddress), addressAt<Ipv4Address>(subnetMask), addressAt<Ipv4Address>(gateway)});
  });
}

}  // namespace

bool MPI_V2_MAC_GetNetAdapterImPC(int id, MPI_DLL_NETZWERK_ADAPTER_STRUCT** records, int* count) {
  return adapterQuery(id, anyNull(records, count), [&](AdapterList adapters) {
    *count = Netz_GetNetAdapterImPC(adapters, records);
    return *count > 0;
  });
}

bool MPI_V2_MAC_GetIPAdresseVonNetAdapter(int id, char* name, char* ipAddress) {
  return adapterQuery(id, anyNull(name, ipAddress), [&](AdapterList adapters) {
    return Netz_GetIPAdresseVonNetAdapter(adapters, name, {ipAddress, kIpTextSize});
  });
}

bool MPI_V2_MAC_GetErstenNetAdapterImPCMitGueltigerIP(int id, char* name, char* description, char* ipAddress) {
  return adapterQuery(id, anyNull(name, description, ipAddress), [&](AdapterList adapters) {
    return Netz_GetErstenNetAdapterImPCMitGueltigerIP(adapters, {name, kAdapterTextSize},
                                                      {description, kAdapterTextSize}, {ipAddress, kIpTextSize});
  });
}

bool MPI_V2_MAC_IstNetAdapterImPCVorhandenUndMitIPGueltig(int id, char* name, char* ipAddress) {
  return adapterQuery(id, anyNull(name, ipAddress), [&](AdapterList adapters) {
    return Netz_IstNetAdapterImPCVorhandenUndMitIPGueltig(adapters, name, ipAddress);
  });
}

bool MPI_V2_MAC_GetAnzahlNetAdapterMitGueltigerIP(int id, int* count) {
  return adapterQuery(id, anyNull(count), [&](AdapterList adapters) {
    *count = Netz_GetAnzahlNetAdapterMitGueltigerIP(adapters);
    return true;
  });
}

bool MPI_V2_MAC_GetNetAdapterBeschreibungZuName(int id, char* name, char* description) {
  return adapterQuery(id, anyNull(name, description), [&](AdapterList adapters) {
    return Netz_GetNetAdapterBeschreibungZuName(adapters, name, {description, kAdapterTextSize});
  });
}

bool MPI_V2_MAC_GetMacAdresseVonNetAdapter(int id, char* description, char* name, unsigned char* mac) {
  return query(id, anyNull(description, name, mac), [&] {
    const auto adapters = platform::networkAdapters();
    const auto found = adapters ? Netz_GetMacAdresseVonNetAdapter(*adapters, description, name) : MacAddress{};
    if (found) {
      std::copy(found->begin(), found->end(), mac);
    }
    return adapters && found;
  });
}

int MPI_V2_PingHost(char* ipAddress, char* errorText) {
  constexpr std::chrono::milliseconds kTimeout{5000};
  constexpr int kTries = 3;
  constexpr std::size_t kErrorTextSize = 33;
  if (anyNull(ipAddress, errorText)) {
    return kNoPingReply;
  }
  return guarded(kNoPingReply, [&] {
    const PingResult result = Netz_PingHost(ipAddress, kTimeout, kTries);
    copyText({errorText, kErrorTextSize}, result.errorText);
    return result.meanMilliseconds;
  });
}

bool MPI_V2_ZRT_RFC1006_FindIPTeilnehmer(int id, char* firstAddress, int count, char** addresses, int* found) {
  return query(id, anyNull(firstAddress, addresses, found),
               [&] { return RFC1006_IPTeilnehmerSuchen(firstAddress, count, addresses, *found); });
}

bool MPI_V2_WinPcapMitFunktionenLaden() { return guarded(false, platform::loadCaptureLibrary); }

bool MPI_V2_WinPcapSindFunktionenGeladen() { return platform::isCaptureLibraryLoaded(); }

bool MPI_V2_WinPcapDLLFreigeben() {
  platform::unloadCaptureLibrary();
  return true;
}

int MPI_V2_MAC_GetNetzwerkAdapter(int id, MAC_NETADAPTER_STRUCT* devices, int* count) {
  return rawOperation(id, anyNull(devices, count), [&] {
    return Netz_GetNetzwerkAdapter({devices, TQ4_MAX_NETWORK_ENTRIES}, *count);
  });
}

int MPI_V2_MAC_ErreichbareTeilnehmer_PN(int id, MAC_ERREICHBARE_TEILNEHMER_STRUCT* nodes, int* count, int readTimeout,
                                        char* device, unsigned char* ownMac, int maximum) {
  return searchNodes(Netz_ErreichbareTeilnehmer_PN, id, nodes, count, readTimeout, device, ownMac, maximum);
}

int MPI_V2_MAC_ErreichbareTeilnehmer(int id, MAC_ERREICHBARE_TEILNEHMER_STRUCT* nodes, int* count, int readTimeout,
                                     char* device, unsigned char* ownMac, int maximum) {
  return searchNodes(Netz_ErreichbareTeilnehmer, id, nodes, count, readTimeout, device, ownMac, maximum);
}

int MPI_V2_MAC_IPDatenTemporaerSetzen_PN(int id, unsigned char* ipAddress, unsigned char* subnetMask,
                                         unsigned char* gateway, unsigned char* targetMac, unsigned char* ownMac,
                                         int readTimeout, char* device) {
  return setIpData(Netz_IPDatenTemporaerSetzen_PN, id, ipAddress, subnetMask, gateway, targetMac, ownMac, readTimeout,
                   device);
}

int MPI_V2_MAC_IPDatenTemporaerSetzen(int id, unsigned char* ipAddress, unsigned char* subnetMask,
                                      unsigned char* gateway, unsigned char* targetMac, unsigned char* ownMac,
                                      int readTimeout, char* device) {
  return setIpData(Netz_IPDatenTemporaerSetzen, id, ipAddress, subnetMask, gateway, targetMac, ownMac, readTimeout,
                   device);
}
