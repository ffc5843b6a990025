#pragma once

#include <chrono>
#include <thread>
#include <vector>

#include "platform/clock.h"
#include "sim/cpu.h"

namespace tq4::test {

// While it lives, the libraries' pauses take no time. Real time keeps running underneath, so real waits still end.
class FakeClock : public platform::Clock {
 public:
  FakeClock() { platform::replaceClock(this); }
  FakeClock(const FakeClock&) = delete;
  FakeClock& operator=(const FakeClock&) = delete;
  virtual ~FakeClock() { platform::replaceClock(nullptr); }

  std::chrono::microseconds now() override { return platform::systemClock().now() + skipped_; }

  void sleep(std::chrono::microseconds duration) override {
    sleeps_.push_back(duration);
    advance(duration);
    if (paced_ != nullptr) {
      paced_->skip(duration);
    }
    std::this_thread::yield();
  }

  void advance(std::chrono::microseconds duration) { skipped_ += duration; }
  // The CPU's time runs on with the pauses, so that what it sends late comes once they add up to its delay.
  void pace(sim::Cpu& cpu) { paced_ = &cpu; }

  // The pauses that were asked for, in their order.
  [[nodiscard]] const std::vector<std::chrono::microseconds>& sleeps() const { return sleeps_; }
  void clearSleeps() { sleeps_.clear(); }

 private:
  std::chrono::microseconds skipped_{0};
  std::vector<std::chrono::microseconds> sleeps_;
  sim::Cpu* paced_ = nullptr;
};

}  // namespace tq4::test
