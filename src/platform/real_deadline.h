// The end of a wait for a device. For use inside platform/ only.
#pragma once

#include <algorithm>
#include <chrono>

#include "platform/clock.h"

namespace tq4::platform {

// A peer answers in real time, so a wait for it ignores a replaced clock.
class RealDeadline {
 public:
  explicit RealDeadline(std::chrono::microseconds timeout) : end_{systemClock().now() + timeout} {}

  [[nodiscard]] std::chrono::microseconds remaining() const {
    return std::max(end_ - systemClock().now(), std::chrono::microseconds::zero());
  }

 private:
  std::chrono::microseconds end_;
};

}  // namespace tq4::platform
