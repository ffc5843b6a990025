/*
 * Cuts the library's waits short: while a Haste exists, a ppoll() that wants more than its
 * patience polls for just that long, and silence moves the station's clock on by a minute.
 * `current` holds one Haste, so two must not overlap.
 */
#include "robustness/haste.h"

#include <poll.h>

namespace tq4::test {
namespace {

const Haste* current = nullptr;

}  // namespace

Haste::Haste(Station& hastyStation, std::chrono::milliseconds silence) : station{hastyStation}, patience{silence} {
  station.setTimeout(patience);
  current = this;
}

Haste::~Haste() {
  current = nullptr;
  station.setTimeout(kPatientTimeout);
}

// The library waits for its sockets and ports in ppoll(), which the linker's --wrap leads here.
extern "C" int __real_ppoll(pollfd* watched, nfds_t count, const timespec* timeout, const sigset_t* signals);

extern "C" int __wrap_ppoll(pollfd* watched, nfds_t count, const timespec* timeout, const sigset_t* signals) {
  const auto wanted = std::chrono::seconds{timeout->tv_sec} + std::chrono::nanoseconds{timeout->tv_nsec};
  // With a patience of 50 ms, a wait of 50 ms passes unchanged and one of 51 ms is cut.
  if (current == nullptr || wanted <= current->patience) {
    return __real_ppoll(watched, count, timeout, signals);
  }
  const int ready = poll(watched, count, static_cast<int>(current->patience.count()));
  if (ready == 0) {
    current->station.clock.advance(std::chrono::minutes{1});
  }
  return ready;
}

}  // namespace tq4::test
