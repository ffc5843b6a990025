// The Brenta communication server, behind the stand-in for its client library. Every line leads to the one CPU.
#pragma once

#include <atomic>
#include <set>

#include "sim/hosted/call_server.h"

namespace tq4::sim {

// Handles are given out in the order 11, 12, 13, ..., whatever they stand for.
class BrentaServer {
 public:
  explicit BrentaServer(Cpu& cpu);

  CallServer& calls() { return calls_; }
  // As some servers do, a receive that times out fails, rather than give a PDU of length 0 when no answer is due.
  std::atomic<bool> failsWhenSilent{false};
  // Clients, adapters and lines.
  std::size_t openHandles();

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
