// One ICMP echo request.
#pragma once

#include <chrono>
#include <optional>
#include <string_view>

#include "platform/tcp_socket.h"

namespace tq4::platform {

struct Echo {
  std::optional<std::chrono::milliseconds> roundTrip;  // nothing without a reply in time
  std::string_view obstacle;                           // why this PC cannot ask at all; at most 32 characters
};

// The request carries no data and the longest time to live.
Echo requestEcho(const Ipv4Address& host, std::chrono::milliseconds timeout);

}  // namespace tq4::platform
