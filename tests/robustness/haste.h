#pragma once

#include "harness/rig.h"

namespace tq4::test {

// While it lives, a device that is silent for `patience` has been silent for good: every time-out is over, also those
// that no host can shorten.
class Haste {
 public:
  Haste(Station& station, std::chrono::milliseconds patience);
  Haste(const Haste&) = delete;
  ~Haste();

  Station& station;
  const std::chrono::milliseconds patience;
};

}  // namespace tq4::test
