#pragma once

#include <chrono>
#include <thread>
#include <vector>

#include "platform/clock.h"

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
    std::this_thread::yield();
  }

  void advance(std::chrono::microseconds duration) { skipped_ += duration; }

  // The pauses that were asked for, in their order.
  [[nodiscard]] const std::vector<std::chrono::microseconds>& sleeps() const { return sleeps_; }
  void clearSleeps() { sleeps_.clear(); }

 private:
  std::chrono::microseconds skipped_{0};
  std::vector<std::chrono::microseconds> sleeps_;
};

}  // namespace tq4::test
