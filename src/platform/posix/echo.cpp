#include "platform/echo.h"

#include <netinet/ip.h>
#include <netinet/ip_icmp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstring>

#include "platform/posix/sockets.h"

namespace tq4::platform {
namespace {

// An unprivileged ping socket where net.ipv4.ping_group_range allows one, else a raw socket.
class IcmpSocket {
 public:
  IcmpSocket() : descriptor_{create(SOCK_DGRAM)}, raw_{descriptor_ < 0} {
    if (raw_) {
      descriptor_ = create(SOCK_RAW);
    }
  }
  IcmpSocket(const IcmpSocket&) = delete;
  IcmpSocket& operator=(const IcmpSocket&) = delete;
  ~IcmpSocket() {
    if (isOpen()) {
      ::close(descriptor_);
    }
  }

  [[nodiscard]] bool isOpen() const { return descriptor_ >= 0; }

  // Being connected, the socket hears from nobody else.
  [[nodiscard]] bool send(const Ipv4Address& host, const icmphdr& request) const {
    const int timeToLive = MAXTTL;
    const sockaddr_in peer = socketAddress(host, 0);
    return ::setsockopt(descriptor_, IPPROTO_IP, IP_TTL, &timeToLive, sizeof timeToLive) == 0 &&
           ::connect(descriptor_, reinterpret_cast<const sockaddr*>(&peer), sizeof peer) == 0 &&
           ::send(descriptor_, &request, sizeof request, 0) >= 0;
  }

  [[nodiscard]] bool awaitReply(const icmphdr& request, const RealDeadline& deadline) const {
    while (waitFor(descriptor_, POLLIN, deadline) == IoStatus::Done) {
      std::array<std::uint8_t, kLongestIpHeader + sizeof(icmphdr)> packet{};
      const ssize_t count = ::recv(descriptor_, packet.data(), packet.size(), 0);
      if (count > 0 && answers(std::span{packet}.first(count), request)) {
        return true;
      }
      if ((count < 0 && !mayRetry()) || deadline.remaining().count() == 0) {
        break;
      }
    }
    return false;
  }

 private:
  static constexpr std::size_t kLongestIpHeader = 60;

  static int create(int type) { return ::socket(AF_INET, type | SOCK_CLOEXEC | SOCK_NONBLOCK, IPPROTO_ICMP); }

  // A raw socket shows the IP header and the replies to other programs. A ping socket has an id of the kernel's choice.
  [[nodiscard]] bool answers(std::span<const std::uint8_t> packet, const icmphdr& request) const {
    const std::size_t start = raw_ ? (packet[0] & 0x0F) * 4 : 0;
    icmphdr reply{};
    if (packet.size() < start + sizeof reply) {
      return false;
    }
    std::memcpy(&reply, &packet[start], sizeof reply);
    return reply.type == ICMP_ECHOREPLY && reply.un.echo.sequence == request.un.echo.sequence &&
           (!raw_ || reply.un.echo.id == request.un.echo.id);
  }

  int descriptor_;
  bool raw_;
};

icmphdr nextRequest() {
  static std::uint16_t sequence = 0;
  icmphdr request{.type = ICMP_ECHO};
  request.un.echo = {.id = static_cast<std::uint16_t>(::getpid()), .sequence = htons(++sequence)};
  // The ones' complement sum is the same in either byte order.
  const unsigned sum = htons(ICMP_ECHO << 8) + request.un.echo.id + request.un.echo.sequence;
  request.checksum = static_cast<std::uint16_t>(~(sum % 0xFFFF));
  return request;
}

}  // namespace

Echo requestEcho(const Ipv4Address& host, std::chrono::milliseconds timeout) {
  const IcmpSocket socket;
  if (!socket.isOpen()) {
    return {.obstacle = "Could not open an ICMP socket"};
  }
  const icmphdr request = nextRequest();
  const auto start = systemClock().now();
  if (!socket.send(host, request) || !socket.awaitReply(request, RealDeadline{timeout})) {
    return {};
  }
  return {.roundTrip = std::chrono::duration_cast<std::chrono::milliseconds>(systemClock().now() - start)};
}

}  // namespace tq4::platform
