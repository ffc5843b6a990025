#pragma once

#include <array>
#include <chrono>
#include <optional>

#include "core/connection.h"
#include "platform/clock.h"
#include "platform/udp_socket.h"
#include "support/ip_address.h"

namespace tq4::management {

// One request to all gateways of a family, and their replies. It holds the local port for as long as it lives.
class Broadcast {
 public:
  struct Family {
    std::uint16_t localPort;
    std::uint16_t gatewayPort;
    int unusableCard;
    int notSent;
    platform::UdpSocket::Routing routing = platform::UdpSocket::Routing::Table;
  };

  // Its bytes stay valid until the next wait.
  struct Reply {
    platform::IoStatus status;
    Bytes bytes;
    Ipv4Address sender;
  };

  // 0, 527, 528, 536, 537 or one of the family's codes.
  int send(const TMPI_V2Class& connection, const Family& family, Bytes request, std::chrono::microseconds timeout);

  // The first datagram that is `wanted`. The others do not prolong the wait.
  template <class Wanted>
  Reply await(std::chrono::microseconds timeout, Wanted wanted) {
    const platform::Deadline deadline{timeout};
    do {
      const Reply reply = next(deadline.remaining());
      if (reply.status != platform::IoStatus::Done || wanted(reply)) {
        return reply;
      }
    } while (!deadline.expired());
    return {platform::IoStatus::TimedOut};
  }

  Reply next(std::chrono::microseconds timeout);

 private:
  static constexpr std::size_t kLongestReply = 200;

  platform::UdpSocket socket_;
  std::array<std::uint8_t, kLongestReply> buffer_{};
};

}  // namespace tq4::management
