// What the Windows sockets share.
#pragma once

#include <winsock2.h>

#include <algorithm>
#include <climits>
#include <cstdint>

#include "platform/real_deadline.h"
#include "platform/tcp_socket.h"

namespace tq4::platform {

sockaddr_in socketAddress(const Ipv4Address& address, std::uint16_t port);
Ipv4Address octets(const in_addr& address);

inline int clampedSize(std::size_t size) { return static_cast<int>(std::min<std::size_t>(size, INT_MAX)); }

// A socket that child processes of the host do not inherit.
SOCKET createSocket(int type);
bool bindTo(SOCKET handle, const Ipv4Address& address, std::uint16_t port);
bool makeNonBlocking(SOCKET handle);
bool switchOn(SOCKET handle, int level, int option);

enum class Direction { In, Out };

// Done as soon as the socket is ready, or its connect has failed.
IoStatus waitFor(SOCKET handle, Direction direction, const RealDeadline& deadline);

}  // namespace tq4::platform
