#include "platform/posix/sockets.h"

#include <poll.h>
#include <sys/socket.h>

#include <bit>
#include <cerrno>

namespace tq4::platform {

void startNetwork() {}
void stopNetwork() {}

sockaddr_in socketAddress(const Ipv4Address& address, std::uint16_t port) {
  return {.sin_family = AF_INET, .sin_port = htons(port), .sin_addr = std::bit_cast<in_addr>(address)};
}

Ipv4Address octets(const in_addr& address) { return std::bit_cast<Ipv4Address>(address); }

bool bindTo(int descriptor, const Ipv4Address& address, std::uint16_t port) {
  const sockaddr_in local = socketAddress(address, port);
  return ::bind(descriptor, reinterpret_cast<const sockaddr*>(&local), sizeof local) == 0;
}

bool switchOn(int descriptor, int level, int option) {
  const int on = 1;
  return ::setsockopt(descriptor, level, option, &on, sizeof on) == 0;
}

IoStatus waitFor(int descriptor, short events, const RealDeadline& deadline) {
  pollfd watched{.fd = descriptor, .events = events};
  while (true) {
    const std::chrono::nanoseconds left = deadline.remaining();
    const timespec timeout{.tv_sec = left.count() / std::nano::den, .tv_nsec = left.count() % std::nano::den};
    const int ready = ::ppoll(&watched, 1, &timeout, nullptr);
    if (ready >= 0) {
      return ready > 0 ? IoStatus::Done : IoStatus::TimedOut;
    }
    if (errno != EINTR) {
      return IoStatus::Failed;
    }
  }
}

bool mayRetry() { return errno == EAGAIN || errno == EINTR; }

}  // namespace tq4::platform
