// The driver of SIMATIC NET, behind the stand-in for its library. Every access point leads to the one CPU.
#pragma once

#include "sim/hosted/call_server.h"

namespace tq4::sim {

// It hands every request block back when it is done with it, and holds those that ask for a PDU, in their order, until
// there is one for each. A waiting receive for which its patience runs out returns nothing, and no error, and the
// request stays held. Handles count from 0.
class S7OnlineDriver {
 public:
  explicit S7OnlineDriver(Cpu& cpu);

  CallServer& calls() { return calls_; }
  std::size_t openHandles();

  // The error number that comes with a station list.
  std::atomic<int> listError{0};
  // Not 0: the error number of a receive that finds no PDU for its request, at once, and the request is dropped.
  std::atomic<int> emptyReceiveError{0};
  // Not 0: the error number of a waiting receive that finds no PDU within its patience; the request stays held, and
  // takes the next PDU.
  std::atomic<int> lapsedReceiveError{0};
  // The CPU's answer to a PDU that is sent goes to a request that is held, and is handed back ahead of the confirmation
  // of that send.
  std::atomic<bool> answersAhead{false};
  // Not 0: the error number with which a request for a PDU is refused while the CPU has none to send.
  std::atomic<int> idleRequestError{0};

 private:
  struct AccessPoint {
    std::optional<Channel> channel;
    std::deque<Buffer> receiveRequests;
    std::deque<Reply> done;
  };

  Reply serve(const Words& words, const Buffer& data);
  Reply take(AccessPoint& point, Buffer block);
  Reply takeTransportRequest(AccessPoint& point, Buffer block);
  Reply handBack(AccessPoint& point, bool waits);
  static void completeReceive(AccessPoint& point, std::chrono::milliseconds wait);

  Cpu& cpu_;
  int nextHandle_ = 0;
  std::map<int, AccessPoint> points_;
  CallServer calls_;
};

}  // namespace tq4::sim
