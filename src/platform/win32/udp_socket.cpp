#include "platform/udp_socket.h"

#include "platform/win32/sockets.h"

namespace tq4::platform {

UdpSocket::OpenResult UdpSocket::create(std::uint16_t port) {
  const SOCKET handle = createSocket(SOCK_DGRAM);
  if (handle == INVALID_SOCKET) {
    return OpenResult::NoSocket;
  }
  handle_ = static_cast<std::intptr_t>(handle);
  if (!switchOn(handle, SOL_SOCKET, SO_BROADCAST)) {
    return OpenResult::BroadcastRefused;
  }
  if (!bindTo(handle, local_, port)) {
    return OpenResult::BindFailed;
  }
  return makeNonBlocking(handle) ? OpenResult::Open : OpenResult::NotNonBlocking;
}

void UdpSocket::close() {
  if (handle_ != kNoHandle) {
    ::closesocket(static_cast<SOCKET>(handle_));
    handle_ = kNoHandle;
  }
}

bool UdpSocket::broadcast(std::span<const std::uint8_t> bytes, std::uint16_t port, std::chrono::microseconds timeout,
                          Routing routing) {
  const auto handle = static_cast<SOCKET>(handle_);
  const sockaddr_in target = socketAddress(kEveryone, port);
  const int flags = routing == Routing::Direct ? MSG_DONTROUTE : 0;
  waitFor(handle, Direction::Out, RealDeadline{timeout});
  return ::sendto(handle, reinterpret_cast<const char*>(bytes.data()), clampedSize(bytes.size()), flags,
                  reinterpret_cast<const sockaddr*>(&target), sizeof target) != SOCKET_ERROR;
}

Datagram UdpSocket::receive(std::span<std::uint8_t> buffer, std::chrono::microseconds timeout) {
  const auto handle = static_cast<SOCKET>(handle_);
  const RealDeadline deadline{timeout};
  IoStatus status = IoStatus::Done;
  while (status == IoStatus::Done) {
    sockaddr_in sender{};
    int senderSize = sizeof sender;
    const int count = ::recvfrom(handle, reinterpret_cast<char*>(buffer.data()), clampedSize(buffer.size()), 0,
                                 reinterpret_cast<sockaddr*>(&sender), &senderSize);
    const int error = count == SOCKET_ERROR ? ::WSAGetLastError() : 0;
    if (error == 0 || error == WSAEMSGSIZE) {
      return {IoStatus::Done, error == 0 ? static_cast<std::size_t>(count) : buffer.size(), octets(sender.sin_addr)};
    }
    // A reset only tells that some bystander did not want the broadcast.
    const bool mayRetry = error == WSAEWOULDBLOCK || error == WSAECONNRESET;
    status = mayRetry ? waitFor(handle, Direction::In, deadline) : IoStatus::Failed;
  }
  return {status};
}

}  // namespace tq4::platform
