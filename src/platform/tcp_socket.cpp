#include "platform/tcp_socket.h"

#include <utility>

namespace tq4::platform {

TcpSocket::TcpSocket(TcpSocket&& other) noexcept : handle_{std::exchange(other.handle_, kNoHandle)} {}

TcpSocket& TcpSocket::operator=(TcpSocket&& other) noexcept {
  if (this != &other) {
    close();
    handle_ = std::exchange(other.handle_, kNoHandle);
  }
  return *this;
}

TcpSocket::~TcpSocket() { close(); }

TcpSocket::OpenResult TcpSocket::open(const Ipv4Address& local, const Ipv4Address& remote, std::uint16_t port) {
  close();
  const OpenResult result = startConnecting(local, remote, port);
  if (result != OpenResult::Open) {
    close();
  }
  return result;
}

}  // namespace tq4::platform
