// An IPv4 UDP socket for talking to devices whose address is unknown or belongs to another subnet.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <span>

#include "platform/tcp_socket.h"

namespace tq4::platform {

struct Datagram {
  IoStatus status;    // Done, TimedOut or Failed
  std::size_t count;  // may be 0; a datagram longer than the buffer is cut to it
  Ipv4Address sender;
};

class UdpSocket {
 public:
  enum class OpenResult { Open, NoSocket, BroadcastRefused, BindFailed, NotNonBlocking };
  // Direct passes by the routing table (MSG_DONTROUTE): no default route leads the datagram to another network.
  enum class Routing { Table, Direct };

  UdpSocket() = default;
  UdpSocket(const UdpSocket&) = delete;
  UdpSocket& operator=(const UdpSocket&) = delete;
  ~UdpSocket() { close(); }

  // Takes `port` on the adapter that has the address `local` (all zero: on every adapter), for direct datagrams and
  // broadcasts alike. BindFailed when no adapter has that address or the port is taken. Closes the previous socket
  // first, and the new one on failure.
  OpenResult open(const Ipv4Address& local, std::uint16_t port);
  void close();

  // Waits at most `timeout` for room, then sends one datagram to 255.255.255.255, which no router passes on. It leaves
  // through the adapter given to open(), else through the system's choice.
  [[nodiscard]] bool broadcast(std::span<const std::uint8_t> bytes, std::uint16_t port,
                               std::chrono::microseconds timeout, Routing routing = Routing::Table);
  Datagram receive(std::span<std::uint8_t> buffer, std::chrono::microseconds timeout);

 private:
  static constexpr std::intptr_t kNoHandle = -1;
  static constexpr Ipv4Address kEveryone{255, 255, 255, 255};

  OpenResult create(std::uint16_t port);

  std::intptr_t handle_ = kNoHandle;
  Ipv4Address local_{};
};

}  // namespace tq4::platform
