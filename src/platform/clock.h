// All pauses and all measured time-outs of the libraries go through here, so that tests can replace them.
#pragma once

#include <chrono>

namespace tq4::platform {

class Clock {
 public:
  // Time since some fixed moment. Never wraps and never runs backwards.
  virtual std::chrono::microseconds now() = 0;
  // Blocks for at least that long; zero only yields the processor.
  virtual void sleep(std::chrono::microseconds duration) = 0;

 protected:
  // Trivial, so that the system's clock is still there for whatever is closed at shut-down.
  ~Clock() = default;
};

Clock& systemClock();

// The clock in force: the system's, unless replaceClock() has named another. Null restores the system's.
Clock& clock();
void replaceClock(Clock* replacement);

class Deadline {
 public:
  explicit Deadline(std::chrono::microseconds timeout) : end_{clock().now() + timeout} {}

  // Zero once the deadline has passed.
  [[nodiscard]] std::chrono::microseconds remaining() const {
    const auto left = end_ - clock().now();
    return left.count() > 0 ? left : std::chrono::microseconds::zero();
  }
  [[nodiscard]] bool expired() const { return remaining().count() == 0; }

 private:
  std::chrono::microseconds end_;
};

struct LocalTime {
  int year;   // four digits
  int month;  // 1..12
  int day;    // 1..31
  int hour;
  int minute;
  int second;
  int millisecond;
};

LocalTime localTime();

}  // namespace tq4::platform
