#include "platform/clock.h"

#include <ctime>
#include <thread>

namespace tq4::platform {
namespace {

class SystemClock final : public Clock {
 public:
  std::chrono::microseconds now() override {
    return std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now().time_since_epoch());
  }

  void sleep(std::chrono::microseconds duration) override {
    if (duration.count() > 0) {
      std::this_thread::sleep_for(duration);
    } else {
      std::this_thread::yield();
    }
  }
};

}  // namespace

Clock& systemClock() {
  static SystemClock instance;
  return instance;
}

LocalTime localTime() {
  timespec now{};
  ::clock_gettime(CLOCK_REALTIME, &now);
  tm local{};
  ::localtime_r(&now.tv_sec, &local);
  return {.year = local.tm_year + 1900,
          .month = local.tm_mon + 1,
          .day = local.tm_mday,
          .hour = local.tm_hour,
          .minute = local.tm_min,
          .second = local.tm_sec,
          .millisecond = static_cast<int>(now.tv_nsec / 1'000'000)};
}

}  // namespace tq4::platform
