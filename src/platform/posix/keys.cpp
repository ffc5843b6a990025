#include "platform/keys.h"

namespace tq4::platform {

// The keyboard belongs to the host's terminal or window system, and a library has no business reading either.
bool abortKeyIsDown() { return false; }

}  // namespace tq4::platform
