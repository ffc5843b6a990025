// A PC adapter on a pseudo-terminal, with the CPU on its bus. POSIX only.
#pragma once

#include <atomic>
#include <set>
#include <thread>

#include "sim/serial/line_fault.h"
#include "sim/serial/mpi_bus.h"
#include "sim/serial/pseudo_terminal.h"

namespace tq4::sim {

// When both sides announce a telegram, the adapter insists on its own.
class PcAdapter {
 public:
  // Under the name "USB" it is the cable, which takes the PC's telegrams without a frame.
  explicit PcAdapter(Cpu& cpu, const std::string& portName = "COM1");
  ~PcAdapter();

  [[nodiscard]] const PseudoTerminal& terminal() const { return terminal_; }

  // Waits until the adapter has dealt with all that the PC has sent. So does each of the functions below.
  void settle();

  // Runs `action` on the bus and returns a copy of its result.
  template <typename Action>
  auto with(Action action) {
    settle();
    const std::lock_guard lock{mutex_};
    return action(bus_);
  }

  // Changes the telegram that goes to the PC after `skip` others, or its frame. An emptied telegram is not sent.
  void rewriteTelegram(std::size_t skip, Rewrite change);
  void rewriteFrame(std::size_t skip, Rewrite change);
  // Puts a telegram in front of the one that goes to the PC after `skip` others.
  void insertTelegram(std::size_t skip, Buffer telegram);
  // Does that to the telegram that goes to the PC after `skip` others.
  void inject(std::size_t skip, LineFault fault);
  // Changes the handshake byte or frame that goes to the PC after `skip` others.
  void rewriteTransmission(std::size_t skip, Rewrite change);
  // After that many more handshake bytes and frames, nothing reaches the PC. None mends the line.
  void loseOutputAfter(std::optional<std::size_t> transmissions);
  // Grants the PC's STX after `skip` others with `byte` instead of DLE, and takes the frame that follows all the same.
  void grantWith(std::size_t skip, std::uint8_t byte);
  // Takes the PC's final acknowledge after `skip` others, but the DLE that says so is lost on the line.
  void loseDleForAcknowledge(std::size_t skip);

  // Since the last clearLog(): the telegrams from the PC, and all bytes, with a line for each change of direction
  // ("> 02" to the adapter, "< 10" from it).
  std::vector<Buffer> telegrams();
  std::vector<std::string> transcript();
  void clearLog();
  void stopLogging() { logging_ = false; }

 private:
  enum class State { Idle, Receiving, Announced, Sent };

  struct Trap {
    Rewrite telegram;
    Rewrite frame;
    Buffer inFront;
    LineFault line;
  };

  struct Framed {
    Buffer frame;
    std::size_t segmentSize = 0;
    unsigned announcements = 1;
    bool sentAgain = false;
  };

  void run();
  void take(std::uint8_t byte);
  void takeFramed(std::uint8_t byte);
  void serve(const Buffer& telegram);
  void queue(const std::vector<Outgoing>& telegrams);
  void transmit(View bytes, std::size_t segmentSize = 0);
  void log(char direction, View bytes);

  const bool isCable_;
  PseudoTerminal terminal_;
  std::mutex mutex_;
  MpiBus bus_;

  State state_ = State::Idle;
  Buffer incoming_;
  std::deque<Framed> outbox_;
  // Sent, and to be sent again once the PC acknowledges it.
  std::optional<Framed> unheededAcknowledge_;

  std::size_t telegramsQueued_ = 0;
  std::map<std::size_t, Trap> traps_;
  std::size_t transmissions_ = 0;
  std::map<std::size_t, Rewrite> transmissionTraps_;
  std::optional<std::size_t> transmissionsLeft_;
  std::size_t grants_ = 0;
  std::map<std::size_t, std::uint8_t> oddGrants_;
  std::size_t acknowledges_ = 0;
  std::set<std::size_t> unansweredAcknowledges_;

  std::vector<Buffer> telegrams_;
  std::vector<std::string> transcript_;
  std::atomic<bool> logging_{true};
  std::atomic<unsigned> idleRounds_{0};
  std::atomic<bool> stopping_{false};
  std::thread thread_;
};

}  // namespace tq4::sim
