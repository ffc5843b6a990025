#include "platform/udp_socket.h"

namespace tq4::platform {

UdpSocket::OpenResult UdpSocket::open(const Ipv4Address& local, std::uint16_t port) {
  close();
  local_ = local;
  const OpenResult result = create(port);
  if (result != OpenResult::Open) {
    close();
  }
  return result;
}

}  // namespace tq4::platform
