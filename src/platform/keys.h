#pragma once

namespace tq4::platform {

// Whether F8 is held down at this moment, whichever window has the focus.
bool abortKeyIsDown();

}  // namespace tq4::platform
