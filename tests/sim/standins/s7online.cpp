// Stands in for S7onlinx.dll; sim/hosted/s7online_driver.h is its other half.
#include "sim/standins/forward.h"

#ifdef _WIN32
#define STDCALL __stdcall
#else
#define STDCALL
#endif

using namespace tq4::sim;

namespace {

int lastError = 0;

int resultOf(const Reply& reply) {
  lastError = reply.status;
  return reply.status == 0 ? reply.value : -1;
}

}  // namespace

STAND_IN_API int STDCALL SCP_open(const char* name) { return resultOf(callSimulator({lineOf(__func__, name)})); }

STAND_IN_API int STDCALL SCP_close(int handle) { return resultOf(callSimulator({lineOf(__func__, handle)})); }

STAND_IN_API int STDCALL SCP_get_errno() { return lastError; }

STAND_IN_API int STDCALL SCP_send(int handle, std::uint16_t length, std::uint8_t* block) {
  return resultOf(callSimulator({lineOf(__func__, handle), {block, block + length}}));
}

#ifndef INCOMPLETE
STAND_IN_API int STDCALL SCP_receive(int handle, std::uint16_t waitMode, std::int32_t* length, std::uint16_t maximum,
                                     std::uint8_t* block) {
  const Reply reply = callSimulator({lineOf(__func__, handle, waitMode, maximum)});
  *length = store(reply.data, block, maximum);
  return resultOf(reply);
}
#endif
