// The steps that the openers of all transports share.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>

#include "core/connection.h"

namespace tq4::api {

constexpr ErrorWord kNoConnection = 1000;

// The read and write time-outs that openers give the socket transports, in microseconds.
constexpr std::int32_t kOpenerTimeout = 3'000'000;

// How an adapter or gateway joins its bus once the link is open, and how the link is closed again if it cannot.
struct Introduction {
  std::uint8_t highestAddress;
  std::uint8_t ownAddress;
  std::function<void(std::int32_t id)> closeLink;
};

// Creates a connection of that kind, lets `openLink` check the arguments, make the settings and open the link (its
// result is 0 or the error word), and runs the introduction, if there is one. A failure leaves no connection behind,
// and -1 in `id`.
bool openConnection(std::uint16_t kind, std::int32_t* id, std::uint16_t* error,
                    const std::function<int(std::int32_t id)>& openLink,
                    const std::optional<Introduction>& introduction = std::nullopt) noexcept;

}  // namespace tq4::api
