// The frame of a flat export: true with error word 0, or false with the reason.
#pragma once

#include <algorithm>
#include <cstdint>
#include <initializer_list>

#include "api/guard.h"

namespace tq4::api {

// What a flat export reports for a service below it: 509 when the dialogue failed, else the PLC's word.
constexpr ErrorWord flatError(int result, ErrorWord plcError) {
  return result != 0 ? errors::kCommunication : plcError;
}

// Stores the error word that `work` returns. An exception can only be a failed allocation.
template <class Work>
bool flatResult(std::uint16_t* error, Work&& work) noexcept {
  if (error == nullptr) {
    return false;
  }
  *error = guarded(errors::kOutOfMemory, work);
  return *error == 0;
}

// As flatResult(), for work on a connection: 510 for an unknown id, and when one of the `required` pointers is null.
template <class Work>
bool flatCall(std::int32_t id, std::initializer_list<const void*> required, std::uint16_t* error,
              Work&& work) noexcept {
  return flatResult(error, [&]() -> int {
    TMPI_V2Class* connection = findInstance(id);
    return connection != nullptr && allGiven(required) ? work(*connection) : errors::kBadArgument;
  });
}

}  // namespace tq4::api
