#include "platform/echo.h"

#include "platform/win32/sockets.h"

#include <iphlpapi.h>

#include <icmpapi.h>

#include <bit>

#include "platform/library.h"

namespace tq4::platform {

Echo requestEcho(const Ipv4Address& host, std::chrono::milliseconds timeout) {
  const Library library{"ICMP.DLL"};
  if (!library.isLoaded()) {
    return {.obstacle = "Could not load ICMP.DLL"};
  }
  decltype(&::IcmpCreateFile) createFile = nullptr;
  decltype(&::IcmpCloseHandle) closeHandle = nullptr;
  decltype(&::IcmpSendEcho) sendEcho = nullptr;
  if (!library.find("IcmpCreateFile", createFile) || !library.find("IcmpCloseHandle", closeHandle) ||
      !library.find("IcmpSendEcho", sendEcho)) {
    return {.obstacle = "Error getting ICMP proc address!"};
  }
  const HANDLE handle = createFile();
  if (handle == INVALID_HANDLE_VALUE) {
    return {.obstacle = "Could not open an ICMP handle"};
  }

  IP_OPTION_INFORMATION options{.Ttl = 255};
  // Windows wants room for an ICMP error message behind the reply.
  std::array<ICMP_ECHO_REPLY, 3> replies{};
  const DWORD count = sendEcho(handle, std::bit_cast<IPAddr>(host), nullptr, 0, &options, replies.data(),
                               sizeof replies, static_cast<DWORD>(timeout.count()));
  closeHandle(handle);
  if (count == 0 || replies[0].Status != IP_SUCCESS) {
    return {};
  }
  return {.roundTrip = std::chrono::milliseconds{replies[0].RoundTripTime}};
}

}  // namespace tq4::platform
