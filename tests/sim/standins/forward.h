// What the stand-ins share: they export the entry points of a client library and let the simulator do the work.
#pragma once

#include <sstream>

#include "sim/hosted/message.h"

#ifdef _WIN32
#define STAND_IN_API extern "C" __declspec(dllexport)
#else
#define STAND_IN_API extern "C" __attribute__((visibility("default")))
#endif

namespace tq4::sim {

// Fails when no simulator is there.
Reply callSimulator(const Call& call);

template <typename... Arguments>
std::string lineOf(const char* entryPoint, Arguments... arguments) {
  std::ostringstream line;
  line << entryPoint;
  ((line << ' ' << arguments), ...);
  return line.str();
}

// Returns the number of bytes stored.
std::int32_t store(const Buffer& data, std::uint8_t* destination, std::size_t capacity);

}  // namespace tq4::sim
