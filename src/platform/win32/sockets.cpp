#include "platform/win32/sockets.h"

#include <bit>

namespace tq4::platform {
namespace {

bool networkStarted = false;

}  // namespace

void startNetwork() {
  WSADATA details{};
  networkStarted = networkStarted || ::WSAStartup(MAKEWORD(2, 2), &details) == 0;
  if (!networkStarted) {
    // The simple beep, which the speaker gives when there is no sound card.
    ::MessageBeep(static_cast<UINT>(-1));
  }
}

void stopNetwork() {
  // One clean-up too many would take the host's own sockets away.
  if (networkStarted) {
    ::WSACleanup();
    networkStarted = false;
  }
}

sockaddr_in socketAddress(const Ipv4Address& address, std::uint16_t port) {
  return {.sin_family = AF_INET, .sin_port = ::htons(port), .sin_addr = std::bit_cast<in_addr>(address)};
}

Ipv4Address octets(const in_addr& address) { return std::bit_cast<Ipv4Address>(address); }

SOCKET createSocket(int type) {
  const SOCKET handle = ::socket(AF_INET, type, 0);
  if (handle != INVALID_SOCKET) {
    ::SetHandleInformation(std::bit_cast<HANDLE>(handle), HANDLE_FLAG_INHERIT, 0);
  }
  return handle;
}

bool bindTo(SOCKET handle, const Ipv4Address& address, std::uint16_t port) {
  const sockaddr_in local = socketAddress(address, port);
  return ::bind(handle, reinterpret_cast<const sockaddr*>(&local), sizeof local) == 0;
}

bool makeNonBlocking(SOCKET handle) {
  u_long on = 1;
  return ::ioctlsocket(handle, static_cast<long>(FIONBIO), &on) == 0;
}

bool switchOn(SOCKET handle, int level, int option) {
  const BOOL on = TRUE;
  return ::setsockopt(handle, level, option, reinterpret_cast<const char*>(&on), sizeof on) == 0;
}

IoStatus waitFor(SOCKET handle, Direction direction, const RealDeadline& deadline) {
  fd_set ready{.fd_count = 1, .fd_array = {handle}};
  fd_set refused = ready;
  const auto left = deadline.remaining().count();
  timeval timeout{static_cast<long>(left / std::micro::den), static_cast<long>(left % std::micro::den)};
  const int count = direction == Direction::In ? ::select(0, &ready, nullptr, nullptr, &timeout)
                                               : ::select(0, nullptr, &ready, &refused, &timeout);
  if (count == SOCKET_ERROR) {
    return IoStatus::Failed;
  }
  return count > 0 ? IoStatus::Done : IoStatus::TimedOut;
}

}  // namespace tq4::platform
