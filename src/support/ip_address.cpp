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
  if (text == nullptr) {
    return false;
  }
  std::string_view rest = text;
  std::string normal;
  for (std::size_t part = 0; part < kParts; ++part) {
    rest.remove_prefix(std::min(rest.find_first_not_of('.'), rest.size()));
    if (rest.empty()) {
      return false;
    }
    normal += leadingNumber(takePart(rest)) + '.';
  }
  normal.pop_back();
  if (normal != text) {
    std::copy_n(normal.c_str(), normal.size() + 1, text);
  }
  return true;
}

bool normalisedToHost(char* text) {
  IPAdresseNormieren(text);
  return text != nullptr && parseHostAddress(text).has_value();
}

}  // namespace tq4
