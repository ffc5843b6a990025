// POSIX only.
#pragma once

#include "harness/rig.h"
#include "sim/serial/pc_adapter.h"

namespace tq4::test {

// The library pauses so that the line falls quiet before it purges the port. While this lives, a pause that takes no
// time has that effect too.
class SettlingClock final : public platform::Clock {
 public:
  explicit SettlingClock(sim::PcAdapter& adapter) : adapter_{adapter} { platform::replaceClock(this); }
  SettlingClock(const SettlingClock&) = delete;
  SettlingClock& operator=(const SettlingClock&) = delete;
  ~SettlingClock() { platform::replaceClock(&inner_); }

  std::chrono::microseconds now() override { return inner_.now(); }
  void sleep(std::chrono::microseconds duration) override {
    adapter_.settle();
    inner_.sleep(duration);
  }

 private:
  sim::PcAdapter& adapter_;
  platform::Clock& inner_ = platform::clock();
};

// The adapter is on COM 1; the CPU has bus address 2 and is asked for in rack 0, slot 2.
class SerialRig : public Rig {
 public:
  explicit SerialRig(sim::Cpu& cpu) : adapter{cpu} {}

  // Also below the 2.5 s that a host can set.
  void setTimeout(int id, std::chrono::milliseconds timeout) override;
  void connect(int id) override;
  void disconnect(int id) override;

  sim::PcAdapter adapter;

 private:
  SettlingClock clock_{adapter};
};

}  // namespace tq4::test
