#include "platform/clock.h"

#include <windows.h>

namespace tq4::platform {
namespace {

class SystemClock final : public Clock {
 public:
  std::chrono::microseconds now() override {
    LARGE_INTEGER ticks{};
    LARGE_INTEGER perSecond{};
    ::QueryPerformanceCounter(&ticks);
    ::QueryPerformanceFrequency(&perSecond);
    return std::chrono::seconds{ticks.QuadPart / perSecond.QuadPart} +
           std::chrono::microseconds{ticks.QuadPart % perSecond.QuadPart * std::micro::den / perSecond.QuadPart};
  }

  void sleep(std::chrono::microseconds duration) override {
    // Sleep() counts in timer ticks and may return up to one of them early.
    const auto end = now() + duration;
    auto left = std::max(duration, std::chrono::microseconds::zero());
    do {
      ::Sleep(static_cast<DWORD>(std::chrono::ceil<std::chrono::milliseconds>(left).count()));
      left = end - now();
    } while (left.count() > 0);
  }
};

}  // namespace

Clock& systemClock() {
  static SystemClock instance;
  return instance;
}

LocalTime localTime() {
  SYSTEMTIME now{};
  ::GetLocalTime(&now);
  return {now.wYear, now.wMonth, now.wDay, now.wHour, now.wMinute, now.wSecond, now.wMilliseconds};
}

}  // namespace tq4::platform
