// The error words that the connection to a gateway shares with its management.
#pragma once

#include "pdu/error_words.h"

namespace tq4::errors {

// The UDP sockets of both families report the first four as well.
constexpr ErrorWord kNetLinkNoSocket = 527;
constexpr ErrorWord kNetLinkBindFailed = 528;
constexpr ErrorWord kNetLinkNotNonBlocking = 536;
constexpr ErrorWord kNetLinkOptionRefused = 537;
constexpr ErrorWord kNetLinkNotSent = 530;
constexpr ErrorWord kNetLinkNotReceived = 540;

constexpr ErrorWord kNetLinkProBindFailed = 594;
constexpr ErrorWord kNetLinkProNotReceived = 616;

}  // namespace tq4::errors
