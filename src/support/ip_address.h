// Dotted IPv4 texts. Every part is decimal, so ".010" is 10.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/tcp_socket.h"

namespace tq4 {

using platform::Ipv4Address;

constexpr std::size_t kIpTextSize = sizeof "255.255.255.255";

// Exactly four parts of 0..255; blanks around a part are allowed.
std::optional<Ipv4Address> parseIpAddress(std::string_view text);

// False for 0.0.0.0 and 255.255.255.255.
bool namesAHost(const Ipv4Address& address);

// As parseIpAddress(), but only an address that names a host.
std::optional<Ipv4Address> parseHostAddress(std::string_view text);

std::string toText(const Ipv4Address& address);

// Rewrites the first four parts of the text in place as plain decimal numbers, and drops what follows them. A part
// keeps its leading number without blanks, plus sign or leading zeros (a minus stays, so that an opener refuses it),
// and a part without one becomes 0. Never longer than it was, and written only when it changes, so a plain string
// literal is safe. False, and untouched, with fewer than four parts.
bool IPAdresseNormieren(char* text);

// Whether the text, rewritten as IPAdresseNormieren() does, names a host: an opener refuses one that does not. Only a
// text that is taken is rewritten; one that is refused is left as it was.
bool normalisedToHost(char* text);

}  // namespace tq4
