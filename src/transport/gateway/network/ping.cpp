#include "transport/gateway/network/ping.h"

#include "platform/echo.h"
#include "support/ip_address.h"
#include "support/text.h"
#include "support/utility.h"

namespace tq4::network {

PingResult Netz_PingHost(std::string_view ipAddress, std::chrono::milliseconds timeout, int tries) {
  // The first two replies are each followed by a pause, also when no try follows, which paces a search through a range
  // of addresses.
  constexpr std::uint32_t kPauseAfterReply = 200;
  constexpr int kRepliesWithPause = 2;
  const auto host = parseHostAddress(ipAddress);
  PingResult result;
  std::chrono::milliseconds sum{0};
  for (int replies = 0; host && replies < tries;) {
    const platform::Echo echo = platform::requestEcho(*host, timeout);
    if (!echo.roundTrip) {
      result.errorText = echo.obstacle;
      break;
    }
    sum += *echo.roundTrip;
    result.meanMilliseconds = static_cast<int>(sum.count() / ++replies);
    if (replies <= kRepliesWithPause) {
      U_MyDelay(kPauseAfterReply);
    }
  }
  return result;
}

bool RFC1006_IPTeilnehmerSuchen(std::string_view firstAddress, int count, char* const* addresses, int& found) {
  constexpr std::chrono::milliseconds kTimeout{100};
  constexpr int kLastOctets = 256;
  found = 0;
  auto address = parseHostAddress(firstAddress);
  if (!address) {
    return false;
  }
  for (int left = std::min(count, kLastOctets - address->back()); left > 0; --left, ++address->back()) {
    const std::string text = toText(*address);
    const PingResult ping = Netz_PingHost(text, kTimeout, 1);
    if (ping.meanMilliseconds != kNoPingReply) {
      if (addresses[found] == nullptr) {
        return false;
      }
      copyText({addresses[found++], kIpTextSize}, text);
    } else if (!ping.errorText.empty()) {
      return false;
    }
  }
  return true;
}

}  // namespace tq4::network
