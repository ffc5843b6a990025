// The run-time library of SIMATIC NET.
#pragma once

#include <cstdint>

#include "transport/tcp/hosted/client_library.h"

namespace tq4::s7online {

struct S7OnlineFunktionen {
  static constexpr const char* kFileName = "S7onlinx.dll";

  bool bind(const platform::Library& library) {
    return library.find("SCP_open", SCP_open) && library.find("SCP_close", SCP_close) &&
           library.find("SCP_get_errno", SCP_get_errno) && library.find("SCP_send", SCP_send) &&
           library.find("SCP_receive", SCP_receive);
  }

  int(TQ4_STDCALL* SCP_open)(const char* accessPoint);
  int(TQ4_STDCALL* SCP_close)(int handle);
  // Of the last call; 0 is none.
  int(TQ4_STDCALL* SCP_get_errno)();
  int(TQ4_STDCALL* SCP_send)(int handle, std::uint16_t length, std::uint8_t* block);
  int(TQ4_STDCALL* SCP_receive)(int handle, std::uint16_t waitMode, std::int32_t* length, std::uint16_t maximum,
                                std::uint8_t* block);
};

inline constinit hosted::ClientLibrary<S7OnlineFunktionen> s7OnlineLibrary;

}  // namespace tq4::s7online
