// The Brenta communication server, behind the stand-in for its client library. Every line leads to the one CPU.
#pragma once

#include <set>

#include "sim/hosted/call_server.h"

namespace tq4::sim {

// Handles are given out in the order 11, 12, 13, ..., whatever they stand for.
class BrentaServer {
 public:
  explicit BrentaServer(Cpu& cpu);

  CallServer& calls() { return calls_; }
  // Clients, adapters and lines.
  std::size_t openHandles();
  // Some servers report every wait that ends empty as a failure, also where no answer was due.
  std::atomic<bool> failsEveryTimeout{false};

 private:
  struct Line {
    Channel channel;
    int adapter;
    bool connected;
    bool answerDue = false;
  };

  Reply serve(const Words& words, const Buffer& data);
  Reply serveAdapter(const Words& words, const Buffer& data);
  Reply serveLine(const Words& words, const Buffer& data);
  Reply receive(Line& line, std::chrono::milliseconds timeout, std::size_t maximum);

  Cpu& cpu_;
  int lastHandle_ = 10;
  int client_ = 0;
  std::set<int> adapters_;
  std::map<int, Line> lines_;
  CallServer calls_;
};

}  // namespace tq4::sim
