#include "support/ip_address.h"

#include <algorithm>
#include <charconv>
#include <cstdint>

namespace tq4 {
namespace {

constexpr std::size_t kParts = std::tuple_size_v<Ipv4Address>;
constexpr std::string_view kBlanks = " \t";

// Removes the text up to the next dot, and that dot, from `text`; returns it without blanks around it.
std::string_view takePart(std::string_view& text) {
  std::string_view part = text.substr(0, text.find('.'));
  text.remove_prefix(std::min(part.size() + 1, text.size()));
  part.remove_prefix(std::min(part.find_first_not_of(kBlanks), part.size()));
  return part.substr(0, part.find_last_not_of(kBlanks) + 1);
}

// The number that the part begins with, without a plus sign or leading zeros. It stays text, so that a number of any
// size keeps its value and cannot wrap into a valid octet.
std::string leadingNumber(std::string_view part) {
  const bool negative = part.starts_with('-');
  if (negative || part.starts_with('+')) {
    part.remove_prefix(1);
  }
  part = part.substr(0, part.find_first_not_of("0123456789"));
  part.remove_prefix(std::min(part.find_first_not_of('0'), part.size()));
  return part.empty() ? "0" : (negative ? "-" : "") + std::string{part};
}

// None with fewer than four parts.
std::optional<std::string> plainIpText(std::string_view text) {
  std::string plain;
  for (std::size_t part = 0; part < kParts; ++part) {
    text.remove_prefix(std::min(text.find_first_not_of('.'), text.size()));
    if (text.empty()) {
      return std::nullopt;
    }
    plain += leadingNumber(takePart(text)) + '.';
  }
  plain.pop_back();
  return plain;
}

// The plain form is never longer than the text, so it fits where the text stood.
void rewrite(char* text, const std::string& plain) {
  if (plain != text) {
    std::copy_n(plain.c_str(), plain.size() + 1, text);
  }
}

}  // namespace

std::optional<Ipv4Address> parseIpAddress(std::string_view text) {
  if (std::count(text.begin(), text.end(), '.') != kParts - 1) {
    return std::nullopt;
  }
  Ipv4Address address{};
  for (std::uint8_t& octet : address) {
    const std::string_view part = takePart(text);
    const char* const end = part.data() + part.size();
    const auto [stop, error] = std::from_chars(part.data(), end, octet);
    if (error != std::errc{} || stop != end) {
      return std::nullopt;
    }
  }
  return address;
}

bool namesAHost(const Ipv4Address& address) {
  return address != Ipv4Address{} && address != Ipv4Address{255, 255, 255, 255};
}

std::optional<Ipv4Address> parseHostAddress(std::string_view text) {
  const auto address = parseIpAddress(text);
  return address && namesAHost(*address) ? address : std::nullopt;
}

std::string toText(const Ipv4Address& address) {
  std::string text;
  for (const std::uint8_t octet : address) {
    text += std::to_string(octet) + '.';
  }
  text.pop_back();
  return text;
}

bool IPAdresseNormieren(char* text) {
  const std::optional<std::string> plain = text != nullptr ? plainIpText(text) : std::nullopt;
  if (plain) {
    rewrite(text, *plain);
  }
  return plain.has_value();
}

bool normalisedToHost(char* text) {
  const std::optional<std::string> plain = text != nullptr ? plainIpText(text) : std::nullopt;
  if (!plain || !parseHostAddress(*plain)) {
    return false;
  }
  rewrite(text, *plain);
  return true;
}

}  // namespace tq4
