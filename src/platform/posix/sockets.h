// What the POSIX sockets share.
#pragma once

#include <netinet/in.h>

#include <cstdint>

#include "platform/real_deadline.h"
#include "platform/tcp_socket.h"

namespace tq4::platform {

sockaddr_in socketAddress(const Ipv4Address& address, std::uint16_t port);
Ipv4Address octets(const in_addr& address);

bool bindTo(int descriptor, const Ipv4Address& address, std::uint16_t port);
bool switchOn(int descriptor, int level, int option);

// Done as soon as one of the poll() `events` or an error is pending on the descriptor.
IoStatus waitFor(int descriptor, short events, const RealDeadline& deadline);

// The last call moved nothing but may be repeated.
bool mayRetry();

}  // namespace tq4::platform
