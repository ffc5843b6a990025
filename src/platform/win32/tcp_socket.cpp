#include "platform/tcp_socket.h"

#include "platform/win32/sockets.h"

namespace tq4::platform {
namespace {

// Some Windows versions refuse the option while the connect is under way.
bool switchOffCoalescing(SOCKET handle) {
  if (switchOn(handle, IPPROTO_TCP, TCP_NODELAY)) {
    return true;
  }
  if (::WSAGetLastError() != WSAEINVAL) {
    return false;
  }
  clock().sleep(std::chrono::seconds{1});
  return switchOn(handle, IPPROTO_TCP, TCP_NODELAY);
}

}  // namespace

TcpSocket::OpenResult TcpSocket::startConnecting(const Ipv4Address& local, const Ipv4Address& remote,
                                                 std::uint16_t port) {
  const SOCKET handle = createSocket(SOCK_STREAM);
  if (handle == INVALID_SOCKET) {
    return OpenResult::NoSocket;
  }
  handle_ = static_cast<std::intptr_t>(handle);
  if (!bindTo(handle, local, 0)) {
    return OpenResult::BindFailed;
  }
  if (!makeNonBlocking(handle)) {
    return OpenResult::NotNonBlocking;
  }
  const sockaddr_in peer = socketAddress(remote, port);
  const bool underWay = remote != Ipv4Address{} &&
                        ::connect(handle, reinterpret_cast<const sockaddr*>(&peer), sizeof peer) != 0 &&
                        ::WSAGetLastError() == WSAEWOULDBLOCK;
  if (underWay && waitFor(handle, Direction::Out, RealDeadline{kConnectWait}) == IoStatus::Failed) {
    return OpenResult::WaitFailed;
  }
  return switchOffCoalescing(handle) ? OpenResult::Open : OpenResult::NoDelayRefused;
}

void TcpSocket::close() {
  if (isOpen()) {
    ::shutdown(static_cast<SOCKET>(handle_), SD_SEND);
    ::closesocket(static_cast<SOCKET>(handle_));
    handle_ = kNoHandle;
  }
}

IoResult TcpSocket::send(std::span<const std::uint8_t> bytes, std::chrono::microseconds timeout) {
  const auto handle = static_cast<SOCKET>(handle_);
  const RealDeadline deadline{timeout};
  std::size_t sent = 0;
  for (bool waited = false;; waited = true) {
    const int count =
        ::send(handle, reinterpret_cast<const char*>(bytes.data() + sent), clampedSize(bytes.size() - sent), 0);
    if (count == SOCKET_ERROR) {
      // "Not connected" means "not yet" until a wait has shown how the connect ended.
      const int error = ::WSAGetLastError();
      if (error != WSAEWOULDBLOCK && (error != WSAENOTCONN || waited)) {
        return {IoStatus::Failed, sent};
      }
    }
    sent += std::max(count, 0);
    if (sent == bytes.size()) {
      return {IoStatus::Done, sent};
    }
    if (const IoStatus status = waitFor(handle, Direction::Out, deadline); status != IoStatus::Done) {
      return {status, sent};
    }
  }
}

IoResult TcpSocket::receive(std::span<std::uint8_t> buffer, std::chrono::microseconds timeout) {
  if (!isOpen() || buffer.empty()) {
    return {IoStatus::Failed, 0};
  }
  const auto handle = static_cast<SOCKET>(handle_);
  const RealDeadline deadline{timeout};
  while (true) {
    // Waiting comes first because an answer is hardly ever there yet.
    if (const IoStatus status = waitFor(handle, Direction::In, deadline); status != IoStatus::Done) {
      return {status, 0};
    }
    const int count = ::recv(handle, reinterpret_cast<char*>(buffer.data()), clampedSize(buffer.size()), 0);
    if (count > 0) {
      return {IoStatus::Done, static_cast<std::size_t>(count)};
    }
    const int error = ::WSAGetLastError();
    if (count == 0 || error == WSAECONNRESET) {
      return {IoStatus::Closed, 0};
    }
    if (error != WSAEWOULDBLOCK) {
      return {IoStatus::Failed, 0};
    }
  }
}

}  // namespace tq4::platform
