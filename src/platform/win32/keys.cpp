#include "platform/keys.h"

#include <windows.h>

namespace tq4::platform {

bool abortKeyIsDown() { return ::GetAsyncKeyState(VK_F8) < 0; }

}  // namespace tq4::platform
