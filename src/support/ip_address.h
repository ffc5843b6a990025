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

// Rewrites the first four parts of the text as plain decimal numbers, in place and never longer than it was. The text
// is written only when it changes, so a clean string literal is safe. False, and untouched, with fewer than four parts.
bool IPAdresseNormieren(char* text);

// IPAdresseNormieren(), and then whether the text names a host: an opener refuses one that does not.
bool normalisedToHost(char* text);

}  // namespace tq4
