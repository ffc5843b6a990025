// The simulator's side of a stand-in for a client library.
#pragma once

#include "sim/hosted/environment.h"
#include "sim/hosted/message.h"
#include "sim/net/tcp_server.h"

namespace tq4::sim {

// The entry point first.
using Words = std::vector<std::string>;

// A connection to the CPU from which a client library fetches one PDU after the other.
class Channel {
 public:
  explicit Channel(Cpu& cpu) : session_{cpu} {}

  [[nodiscard]] bool broken() const { return broken_; }
  void send(View pdu);
  std::optional<Outgoing> next(std::chrono::milliseconds wait);

 private:
  void queue(std::vector<Outgoing> due);

  Session session_;
  std::deque<Outgoing> arrived_;
  bool broken_ = false;
};

// While it lives, the stand-ins of this process and of its children call it. Make it the last member of a front.
class CallServer {
 public:
  // Throws std::logic_error for a call that the real library would not stand for.
  using Serve = std::function<Reply(const Words& words, const Buffer& data)>;

  static constexpr int kFailure = 0x0777;
  static constexpr std::uint8_t kCpuStation = 2;

  explicit CallServer(Serve serve);

  // Runs `action` while no call is being served.
  template <typename Action>
  auto exclusively(Action action) {
    const std::lock_guard lock{mutex_};
    return action();
  }

  // The calls since the last time.
  std::vector<Call> takeCalls();
  std::vector<std::string> objections();
  // One call of the entry point, after `skip` others, has no effect and fails. An empty name stands for all.
  void fail(const std::string& entryPoint, int skip = 0);
  // Drops the failures that are still to come, and the objections so far.
  void forgive();

  // One byte for each station. The CPU is missing from the next `absences` lists.
  Buffer stationList(std::size_t stations);
  std::atomic<int> absences{0};
  // No wait for the CPU takes longer.
  std::atomic<std::chrono::milliseconds> patience{std::chrono::seconds{10}};

 private:
  Reply answer(const Call& call);

  Serve serve_;
  std::mutex mutex_;
  std::vector<Call> calls_;
  std::vector<std::string> objections_;
  std::multimap<std::string, int> failures_;
  TcpServer tcp_;
  ScopedVariable port_;
};

inline void demand(bool condition, const char* objection) {
  if (!condition) {
    throw std::logic_error{objection};
  }
}

}  // namespace tq4::sim
