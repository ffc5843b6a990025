#include "platform/clock.h"

namespace tq4::platform {
namespace {

Clock* replacementClock = nullptr;

}  // namespace

Clock& clock() { return replacementClock != nullptr ? *replacementClock : systemClock(); }

void replaceClock(Clock* replacement) { replacementClock = replacement; }

}  // namespace tq4::platform
