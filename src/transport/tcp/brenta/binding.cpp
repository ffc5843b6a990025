#include "transport/tcp/brenta/binding.h"

namespace tq4::brenta {

constinit hosted::ClientLibrary<BrentaFunktionen> brentaLibrary;
void* BrentaServerHandle = nullptr;
BrentaFunktionen::Handle BrentaClientNummer = 0;

// The names under which the library exports its entry points. For a build that decorates them, change them here.
bool BrentaFunktionen::bind(const platform::Library& library) {
  void (*neverCalled)() = nullptr;
  // clang-format off
  return library.find("BRNServerOpen", BRNServerOpen) &&
         library.find("BRNServerClose", BRNServerClose) &&
         library.find("BRNMpiOverComPortCreateAdapterEx", BRNMpiOverComPortCreateAdapterEx) &&
         library.find("BRNDeleteAdapter", BRNDeleteAdapter) &&
         library.find("BRNMpiOverComPortConnect", neverCalled) &&
         library.find("BRNDisConnect", BRNDisConnect) &&
         library.find("BRNGetLineState", neverCalled) &&
         library.find("BRNGetPlcList", BRNGetPlcList) &&
         library.find("BRNSend", BRNSend) &&
         library.find("BRNReceive", BRNReceive) &&
         library.find("BRNMpiOverComPortCreateLine", BRNMpiOverComPortCreateLine) &&
         library.find("BRNSetPDUSize", neverCalled) &&
         library.find("BRNConnectLine", BRNConnectLine) &&
         library.find("BRNNegotiatePDUSize", BRNNegotiatePDUSize) &&
         library.find("BRNISOonTCPCreateAdapter", BRNISOonTCPCreateAdapter) &&
         library.find("BRNISOonTCPConnect", BRNISOonTCPConnect);
  // clang-format on
}

}  // namespace tq4::brenta
