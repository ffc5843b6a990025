// The one simulated CPU behind every front. Tests set it up and look into it from any thread.
#pragma once

#include <atomic>
#include <chrono>
#include <deque>
#include <mutex>

#include "sim/cpu/services.h"
#include "sim/fault.h"

namespace tq4::sim {

// Starts in RUN, with cleared memory and no blocks.
class Cpu {
 public:
  // Runs `action` on the state while no request is being served, and returns a copy of its result:
  //   cpu.with([](State& state) { state.modeSwitch = ModeSwitch::Stop; });
  template <typename Action>
  auto with(Action action) {
    const std::lock_guard lock{mutex_};
    return action(state_);
  }

  // These throw std::out_of_range where the CPU has no such bytes.
  Buffer read(Address address, std::size_t count);
  void write(Address address, const Buffer& bytes);

  void putDb(std::uint16_t number, const Buffer& values) { putBlock(makeBlock({BlockType::DB, number}, values)); }
  // Under the type and number in its head.
  void putBlock(Buffer image);
  std::optional<Buffer> block(BlockId id);

  Mode mode();
  void setMode(Mode mode);
  void setSzl(std::uint16_t id, std::uint16_t index, std::optional<Szl> list);
  void protect(Protection level, const std::string& password);
  // While held, status, control and block-status jobs are acknowledged but push nothing.
  void holdPushes(bool held);

  // Each fault strikes once: the PDU that goes out after `skip` others, or the next one for which `when` holds.
  void inject(Fault fault, std::size_t skip = 0);
  void inject(Fault fault, PduPredicate when);
  // Lets the PDUs go that fault::hold() has kept back.
  void release();
  // Faults that have not struck yet.
  std::size_t armedFaults();
  // Drops them, so that none strikes a later job than the one it was meant for.
  void disarm();
  // Lets the CPU's time run on by that much at once, as a host's replaced clock does while it idles: what is late
  // becomes due that much sooner.
  void skip(std::chrono::microseconds time) { skipped_ += time.count(); }
  [[nodiscard]] std::chrono::steady_clock::time_point now() const {
    return std::chrono::steady_clock::now() + std::chrono::microseconds{skipped_.load()};
  }

  // Every PDU received, on any connection, since the last clearLog().
  std::vector<Buffer> received();
  void clearLog();
  void stopLogging();
  // What clients did that a real CPU would not stand for, such as exceeding the PDU size.
  std::vector<std::string> violations();

 private:
  friend class Session;

  struct Trap {
    Fault fault;
    PduPredicate when;
  };

  Fault faultFor(View pdu);

  std::mutex mutex_;
  State state_;
  std::vector<Trap> traps_;
  unsigned releases_ = 0;
  bool logging_ = true;
  std::vector<Buffer> received_;
  std::vector<std::string> violations_;
  std::atomic<std::int64_t> skipped_{0};
};

struct Outgoing {
  Buffer pdu;
  // The front closes its connection instead of sending.
  bool closeConnection = false;
  // See Fault.
  Rewrite rewriteFrame;
  std::size_t segmentSize = 0;
  unsigned announcements = 1;
  bool sentAgain = false;
};

// One connection to the CPU, whatever carries it.
class Session {
 public:
  explicit Session(Cpu& cpu) : cpu_{cpu} {}

  // Serves one PDU and returns what is to be sent now: the answer, pushes, jobs of the CPU's own.
  std::vector<Outgoing> receive(View pdu);
  // What has become due since: delayed and released PDUs, pushes no longer held. Fronts ask whenever they are idle.
  std::vector<Outgoing> poll();

 private:
  struct Queued {
    Buffer pdu;
    Fault fault;
    std::chrono::steady_clock::time_point due;
    unsigned releases;
    unsigned requests;
  };

  std::vector<Buffer> answersTo(View pdu);
  // True when the PDU was turned into a refusal.
  bool enqueue(Buffer pdu);
  [[nodiscard]] bool isDue(const Queued& queued) const;
  std::vector<Outgoing> takeDue();

  Cpu& cpu_;
  Partner partner_;
  unsigned requests_ = 0;
  std::deque<Queued> queue_;
};

}  // namespace tq4::sim
