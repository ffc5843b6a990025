// The client library of the Brenta communication server.
#pragma once

#include <cstdint>

#include "transport/tcp/hosted/client_library.h"

namespace tq4::brenta {

struct BRN_TAG_PLCLIST {
  std::uint8_t directlyConnected;
  std::uint8_t unused[2];
  std::uint8_t stations[127];
  // Only the fields above are known; the server may write more.
  std::uint8_t reserve[126];
};

struct BrentaFunktionen {
  using Status = std::uint32_t;  // 0 is success
  using Server = void**;
  using Handle = std::int32_t;  // 0 is none

  static constexpr const char* kFileName = "Brenta.dll";
  bool bind(const platform::Library& library);

  Status (*BRNServerOpen)(const char* clientName, Server, Handle* client);
  void (*BRNServerClose)(Server);
  Status (*BRNMpiOverComPortCreateAdapterEx)(Server, Handle client, const char* network, const char* description,
                                             const char* port, std::int32_t baudRate, std::int32_t busBaudRate,
                                             std::int32_t ownAddress, std::int32_t highestAddress, Handle* adapter);
  Status (*BRNDeleteAdapter)(Server, Handle client, Handle adapter);
  Status (*BRNDisConnect)(Server, Handle client, Handle adapter, Handle line);
  Status (*BRNGetPlcList)(Server, Handle client, Handle adapter, BRN_TAG_PLCLIST* list);
  Status (*BRNSend)(Server, Handle client, Handle adapter, Handle line, std::int32_t length, std::uint8_t* pdu);
  Status (*BRNReceive)(Server, Handle client, Handle adapter, Handle line, std::uint32_t milliseconds,
                       std::int32_t maximum, std::int32_t* length, std::uint8_t* pdu);
  Status (*BRNMpiOverComPortCreateLine)(Server, Handle client, Handle adapter, const char* name,
                                        std::int32_t plcAddress, Handle* line);
  Status (*BRNConnectLine)(Server, Handle client, Handle adapter, Handle line);
  Status (*BRNNegotiatePDUSize)(Server, Handle client, Handle adapter, Handle line, std::int32_t zero);
  Status (*BRNISOonTCPCreateAdapter)(Server, Handle client, const char* network, const char* description,
                                     const char* ipAddress, Handle* adapter);
  Status (*BRNISOonTCPConnect)(Server, Handle client, Handle adapter, const char* name, const char* ipAddress,
                               std::int32_t slot, Handle* line);
};

extern hosted::ClientLibrary<BrentaFunktionen> brentaLibrary;

// The one connection to the server, which all Brenta connections of the process share.
extern void* BrentaServerHandle;
extern BrentaFunktionen::Handle BrentaClientNummer;

// Calls an entry point that begins with the server and the client. False when it fails, and without a call when the
// library is not loaded or no server connection is open.
template <class Entry, class... Arguments>
bool callBrenta(Entry BrentaFunktionen::*entry, Arguments... arguments) {
  return brentaLibrary.isLoaded() && BrentaServerHandle != nullptr &&
         (brentaLibrary.functions().*entry)(&BrentaServerHandle, BrentaClientNummer, arguments...) == 0;
}

}  // namespace tq4::brenta
