/*
 * Listens for UDP datagrams on a thread of its own, records each one, and broadcasts whatever the
 * answer function returns for it. Once a first request has come, every round without a new one
 * sends the chatter instead.
 */
#include "sim/net/broadcast_responder.h"

#include "sim/net/sockets.h"

namespace tq4::sim {
namespace {

sockaddr_in endpoint(const std::string& address, std::uint16_t port) {
  return {.sin_family = AF_INET, .sin_port = htons(port), .sin_addr = {inet_addr(address.c_str())}};
}

// Port 0 lets the system pick one, as send() does. The caller must close the descriptor.
int boundSocket(const std::string& address, std::uint16_t port) {
  const int descriptor = socket(AF_INET, SOCK_DGRAM, 0);
  const sockaddr_in local = endpoint(address, port);
  if (bind(descriptor, reinterpret_cast<const sockaddr*>(&local), sizeof local) != 0) {
    close(descriptor);
    throw std::runtime_error{"cannot bind to " + address};
  }
  return descriptor;
}

}  // namespace

BroadcastResponder::BroadcastResponder(std::uint16_t port, std::uint16_t replyPort, Answer answer, Datagram chatter)
    : replyPort_{replyPort},
      answer_{std::move(answer)},
      chatter_{std::move(chatter)},
      socket_{boundSocket("0.0.0.0", port)},
      thread_{[this] { serve(); }} {}

// The thread must end before the socket is closed, because serve() still polls it until it sees
// the flag.
BroadcastResponder::~BroadcastResponder() {
  stopping_ = true;
  thread_.join();
  close(socket_);
}

std::vector<Buffer> BroadcastResponder::requests() {
  const std::lock_guard lock{mutex_};
  return requests_;
}

void BroadcastResponder::serve() {
  for (bool asked = false; !stopping_;) {
    if (net::becomesReadable(socket_, std::chrono::milliseconds{2})) {
      Buffer request(1500);
      request.resize(static_cast<std::size_t>(recv(socket_, request.data(), request.size(), 0)));
      // The lock is held until all answers are sent, so the answer function must not call
      // requests(), which takes the same mutex.
      const std::lock_guard lock{mutex_};
      requests_.push_back(request);
      for (const Datagram& datagram : answer_(request)) {
        send(datagram);
      }
      asked = true;
    } else if (asked) {
      send(chatter_);
    }
  }
}

void BroadcastResponder::send(const Datagram& datagram) const {
  if (datagram.bytes.empty()) {
    return;
  }
  // Binding a fresh socket to the sender's address makes the datagram appear to come from that
  // device. Without SO_BROADCAST the system refuses the broadcast address.
  const int sender = boundSocket(datagram.sender, 0);
  net::switchOn(sender, SOL_SOCKET, SO_BROADCAST);
  const sockaddr_in everyone = endpoint("255.255.255.255", replyPort_);
  sendto(sender, datagram.bytes.data(), datagram.bytes.size(), 0, reinterpret_cast<const sockaddr*>(&everyone),
         sizeof everyone);
  close(sender);
}

}  // namespace tq4::sim
