// Bytes written and compared as text.
#pragma once

#include <gmock/gmock.h>

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace tq4::test {

// hex("32 01 0000 'P_PROGRAM'"): pairs of digits and quoted ASCII; blanks mean nothing.
std::vector<std::uint8_t> hex(std::string_view text);
// "32 01 00 00"
std::string toHex(std::span<const std::uint8_t> bytes);
// Bytes that differ from their neighbours and do not repeat within 64 KB, so that any shift shows.
std::vector<std::uint8_t> pattern(std::size_t size, std::uint8_t seed = 0);

// `expected` as for hex(), and in it "??" for any byte and a closing "..." for any rest. Explains a mismatch.
bool matchesHex(std::span<const std::uint8_t> bytes, std::string_view expected, testing::MatchResultListener& listener);

// EXPECT_THAT(pdu, IsHex("32 01 00 00 ?? 00 ..."));
MATCHER_P(IsHex, expected, std::string{negation ? "is not " : "is "} + expected) {
  return matchesHex(arg, expected, *result_listener);
}

}  // namespace tq4::test
