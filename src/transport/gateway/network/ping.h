#pragma once

#include <chrono>
#include <string_view>

namespace tq4::network {

constexpr int kNoPingReply = -1;

struct PingResult {
  int meanMilliseconds = kNoPingReply;
  std::string_view errorText;  // empty unless the PC cannot ping at all
};

// The first try without a reply ends the series.
PingResult Netz_PingHost(std::string_view ipAddress, std::chrono::milliseconds timeout, int tries);

// `addresses` holds `count` buffers of 16 characters.
bool RFC1006_IPTeilnehmerSuchen(std::string_view firstAddress, int count, char* const* addresses, int& found);

}  // namespace tq4::network
