#include "platform/udp_socket.h"

#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <bit>
#include <cerrno>
#include <cstring>

#include "platform/adapters.h"
#include "platform/posix/sockets.h"

namespace tq4::platform {
namespace {

std::vector<NetworkAdapter> adapters() { return networkAdapters().value_or(std::vector<NetworkAdapter>{}); }

// Linux hands no broadcast to a socket that is bound to an address, so it is bound to that address's adapter instead.
bool bindToAdapter(int descriptor, const Ipv4Address& local, std::uint16_t port) {
  if (local != Ipv4Address{}) {
    for (const NetworkAdapter& adapter : adapters()) {
      if (std::find(adapter.addresses.begin(), adapter.addresses.end(), local) != adapter.addresses.end()) {
        const auto length = static_cast<socklen_t>(adapter.name.size());
        return ::setsockopt(descriptor, SOL_SOCKET, SO_BINDTODEVICE, adapter.name.data(), length) == 0 &&
               bindTo(descriptor, {}, port);
      }
    }
  }
  return bindTo(descriptor, local, port);
}

// A broadcast with a `source` address leaves through the adapter that has it.
bool sendFrom(int descriptor, const Ipv4Address& source, sockaddr_in target, std::span<const std::uint8_t> bytes,
              int flags) {
  iovec content{.iov_base = const_cast<std::uint8_t*>(bytes.data()), .iov_len = bytes.size()};
  alignas(cmsghdr) std::array<char, CMSG_SPACE(sizeof(in_pktinfo))> control{};
  const msghdr message{.msg_name = &target,
                       .msg_namelen = sizeof target,
                       .msg_iov = &content,
                       .msg_iovlen = 1,
                       .msg_control = control.data(),
                       .msg_controllen = control.size()};
  const cmsghdr header{.cmsg_len = CMSG_LEN(sizeof(in_pktinfo)), .cmsg_level = IPPROTO_IP, .cmsg_type = IP_PKTINFO};
  const in_pktinfo origin{.ipi_spec_dst = std::bit_cast<in_addr>(source)};
  std::memcpy(control.data(), &header, sizeof header);
  std::memcpy(control.data() + CMSG_LEN(0), &origin, sizeof origin);
  return ::sendmsg(descriptor, &message, flags) >= 0;
}

}  // namespace

UdpSocket::OpenResult UdpSocket::create(std::uint16_t port) {
  const int descriptor = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
  if (descriptor < 0) {
    return OpenResult::NoSocket;
  }
  handle_ = descriptor;
  if (!switchOn(descriptor, SOL_SOCKET, SO_BROADCAST)) {
    return OpenResult::BroadcastRefused;
  }
  return bindToAdapter(descriptor, local_, port) ? OpenResult::Open : OpenResult::BindFailed;
}

void UdpSocket::close() {
  if (handle_ != kNoHandle) {
    ::close(static_cast<int>(handle_));
    handle_ = kNoHandle;
  }
}

bool UdpSocket::broadcast(std::span<const std::uint8_t> bytes, std::uint16_t port, std::chrono::microseconds timeout,
                          Routing routing) {
  if (handle_ == kNoHandle) {
    return false;
  }
  const int descriptor = static_cast<int>(handle_);
  const sockaddr_in target = socketAddress(kEveryone, port);
  const int flags = routing == Routing::Direct ? MSG_DONTROUTE : 0;
  waitFor(descriptor, POLLOUT, RealDeadline{timeout});
  if (sendFrom(descriptor, local_, target, bytes, flags)) {
    return true;
  }
  if (errno != ENETUNREACH || local_ != Ipv4Address{}) {
    return false;
  }
  // Linux chooses the adapter by the default route; a plant network often has none, and a direct datagram takes none:
  // take the first adapter that works.
  const std::vector<NetworkAdapter> candidates = adapters();
  return std::any_of(candidates.begin(), candidates.end(), [&](const NetworkAdapter& adapter) {
    return sendFrom(descriptor, adapter.addresses.front(), target, bytes, flags);
  });
}

Datagram UdpSocket::receive(std::span<std::uint8_t> buffer, std::chrono::microseconds timeout) {
  const int descriptor = static_cast<int>(handle_);
  const RealDeadline deadline{timeout};
  IoStatus status = IoStatus::Done;
  while (status == IoStatus::Done) {
    sockaddr_in sender{};
    socklen_t senderSize = sizeof sender;
    const ssize_t count =
        ::recvfrom(descriptor, buffer.data(), buffer.size(), 0, reinterpret_cast<sockaddr*>(&sender), &senderSize);
    if (count >= 0) {
      return {IoStatus::Done, static_cast<std::size_t>(count), octets(sender.sin_addr)};
    }
    status = mayRetry() ? waitFor(descriptor, POLLIN, deadline) : IoStatus::Failed;
  }
  return {status};
}

}  // namespace tq4::platform
