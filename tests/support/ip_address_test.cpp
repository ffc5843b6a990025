#include "support/ip_address.h"

#include <gtest/gtest.h>

namespace tq4 {
namespace {

TEST(IpAddress, PartsAreDecimalAndExactlyFour) {
  EXPECT_EQ(parseIpAddress("192.168.000.010"), (Ipv4Address{192, 168, 0, 10}));
  EXPECT_EQ(parseIpAddress(" 10. 0 .0.255 "), (Ipv4Address{10, 0, 0, 255}));
  for (const char* text : {"", "10.0.1", "10.0.0.1.5", "10..0.1", "10.0.0.", "10.0.0.256", "10.0.0.-1", "10.0.0.0x1",
                           "10.0.0.1 2", "10.0.0.4294967297"}) {
    EXPECT_EQ(parseIpAddress(text), std::nullopt) << text;
  }
}

TEST(IpAddress, AnyAndEveryoneNameNoHost) {
  EXPECT_TRUE(parseIpAddress("0.0.0.0"));
  EXPECT_FALSE(parseHostAddress("0.0.0.0"));
  EXPECT_FALSE(parseHostAddress("255.255.255.255"));
  EXPECT_TRUE(parseHostAddress("255.255.255.0"));
}

TEST(IpAddress, NormalisingRewritesInPlace) {
  const struct {
    std::string text;
    bool result;
    const char* expected;
  } cases[] = {
      {"192.168.000.010", true, "192.168.0.10"},
      {"10.0.0.1.5", true, "10.0.0.1"},
      {".10..0.0.1.", true, "10.0.0.1"},
      {" 10.7x.y.+1", true, "10.7.0.1"},
      {"10.0.0.-01", true, "10.0.0.-1"},
      {"10.0.0.04294967297", true, "10.0.0.4294967297"},  // cut to 32 bits, it would be 10.0.0.1
      {"010.0.1", false, "010.0.1"},
      {"", false, ""},
  };
  for (auto each : cases) {
    EXPECT_EQ(IPAdresseNormieren(each.text.data()), each.result) << each.expected;
    EXPECT_STREQ(each.text.c_str(), each.expected);
  }
  EXPECT_FALSE(IPAdresseNormieren(nullptr));
}

// An opener judges the text as it will use it, and writes only one that it takes and that is not plain yet. A text
// that is left alone is passed as the literal itself, which a write would crash on.
TEST(IpAddress, AnOpenerRewritesOnlyATextThatItTakes) {
  const struct {
    const char* text;
    bool taken;
    const char* after;
  } cases[] = {
      {"192.168.000.010", true, "192.168.0.10"},
      {"127.0.0.1 ", true, "127.0.0.1"},
      {"1.2.3.4.5", true, "1.2.3.4"},
      {"10.0.0.1x", true, "10.0.0.1"},
      {".10..0.0.1.", true, "10.0.0.1"},
      {"10.0.0.1", true, "10.0.0.1"},
      {"300.1.1.1", false, "300.1.1.1"},
      {"0300.1.1.1", false, "0300.1.1.1"},
      {"10.0.0.-01", false, "10.0.0.-01"},
      {"10.0.0.04294967297", false, "10.0.0.04294967297"},
      {"0.0.0.00", false, "0.0.0.00"},
      {"255.255.255.255 ", false, "255.255.255.255 "},
      {"010.0.1", false, "010.0.1"},
  };
  for (const auto& [text, taken, after] : cases) {
    if (std::string_view{text} == after) {
      EXPECT_EQ(normalisedToHost(const_cast<char*>(text)), taken) << text;
      continue;
    }
    std::string copy = text;
    EXPECT_EQ(normalisedToHost(copy.data()), taken) << text;
    EXPECT_STREQ(copy.c_str(), after) << text;
  }
  EXPECT_FALSE(normalisedToHost(nullptr));
}

TEST(IpAddress, NormalisingLeavesACleanLiteralUnwritten) {
  EXPECT_TRUE(IPAdresseNormieren(const_cast<char*>("192.168.0.10")));
}

}  // namespace
}  // namespace tq4
