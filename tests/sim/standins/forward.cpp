#include "sim/standins/forward.h"

#include <algorithm>
#include <array>
#include <cstdlib>

#include "sim/net/sockets.h"

namespace tq4::sim {
namespace {

class Wire {
 public:
  ~Wire() { hangUp(); }

  std::optional<Buffer> exchange(const Buffer& request) {
    // The simulator never speaks first, so this is one that has ended.
    if (socket_ != net::kNoSocket && net::becomesReadable(socket_, {})) {
      hangUp();
    }
    if ((socket_ == net::kNoSocket && !dial()) || send(socket_, reinterpret_cast<const char*>(request.data()),
                                                       static_cast<net::IoSize>(request.size()), net::kSendFlags) < 0) {
      return std::nullopt;
    }
    for (Buffer input;;) {
      std::array<char, 1024> chunk;
      const auto count = recv(socket_, chunk.data(), net::IoSize{chunk.size()}, 0);
      if (count <= 0) {
        return std::nullopt;
      }
      input.insert(input.end(), chunk.begin(), chunk.begin() + count);
      if (std::optional<Buffer> body = takeBody(input)) {
        return body;
      }
    }
  }

 private:
  bool dial() {
    const char* port = std::getenv(kPortVariable);
    if (port == nullptr) {
      return false;
    }
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(static_cast<std::uint16_t>(std::atoi(port)));
    net::startSockets();
    socket_ = socket(AF_INET, SOCK_STREAM, 0);
    net::switchOn(socket_, IPPROTO_TCP, TCP_NODELAY);
    if (connect(socket_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
      hangUp();
    }
    return socket_ != net::kNoSocket;
  }

  void hangUp() {
    if (socket_ != net::kNoSocket) {
      net::closeSocket(socket_);
      socket_ = net::kNoSocket;
    }
  }

  net::Socket socket_ = net::kNoSocket;
} wire;

}  // namespace

Reply callSimulator(const Call& call) {
  const std::optional<Buffer> body = wire.exchange(encode(call));
  return body ? decodeReply(*body) : Reply{.status = 1};
}

std::int32_t store(const Buffer& data, std::uint8_t* destination, std::size_t capacity) {
  const std::size_t count = std::min(data.size(), capacity);
  std::copy_n(data.begin(), count, destination);
  return static_cast<std::int32_t>(count);
}

}  // namespace tq4::sim
