// The devices that hear a UDP broadcast. They answer by broadcast: use them in a private network only. Linux only.
#pragma once

#include <atomic>
#include <functional>
#include <mutex>
#include <thread>

#include "sim/buffer.h"

namespace tq4::sim {

struct Datagram {
  // An address of the devices' adapter.
  std::string sender;
  Buffer bytes;
};

class BroadcastResponder {
 public:
  // Runs on the responder's thread. Empty datagrams are not sent.
  using Answer = std::function<std::vector<Datagram>(View request)>;

  // After its answers it sends `chatter` over and over.
  BroadcastResponder(std::uint16_t port, std::uint16_t replyPort, Answer answer, Datagram chatter);
  ~BroadcastResponder();

  std::vector<Buffer> requests();

 private:
  void serve();
  void send(const Datagram& datagram) const;

  std::uint16_t replyPort_;
  Answer answer_;
  Datagram chatter_;
  int socket_;
  std::atomic<bool> stopping_{false};
  std::mutex mutex_;
  std::vector<Buffer> requests_;
  std::thread thread_;
};

}  // namespace tq4::sim
