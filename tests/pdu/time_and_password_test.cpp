#include "harness/hex.h"
#include "pdu/date_time.h"
#include "platform/clock.h"

namespace tq4::test {
namespace {

using testing::FieldsAre;
using testing::Optional;

TEST(DateAndTime, IsPrintedOnlyWhenInRange) {
  for (const auto& [bytes, expected] : {std::pair{"98 03 15 12 30 45 12 34", "1998-03-15-12:30:45.123"},
                                        {"89 12 31 23 59 59 99 97", "2089-12-31-23:59:59.999"},
                                        {"90 0A 01 00 00 00 00 0F", "1990-0a-01-00:00:00.000"},
                                        {"9A 01 01 00 00 00 00 01", ""},
                                        {"00 00 01 00 00 00 00 01", ""},
                                        {"00 13 01 00 00 00 00 01", ""},
                                        {"00 01 00 00 00 00 00 01", ""},
                                        {"00 01 32 00 00 00 00 01", ""},
                                        {"00 01 01 24 00 00 00 01", ""},
                                        {"00 01 01 00 60 00 00 01", ""},
                                        {"00 01 01 00 00 60 00 01", ""},
                                        {"00 01 01 00 00 00 99 A1", ""}}) {
    std::array<char, 24> text{};
    EXPECT_EQ(MPI_V2_GetDateAndTimeString(hex(bytes).data(), text.data()), *expected != '\0') << bytes;
    EXPECT_STREQ(text.data(), expected);
  }
}

TEST(TimeStamps, CountDaysFrom1990AndOnTheWireFrom1984) {
  EXPECT_THAT(pdu::S7_TagesnummerErmitteln(1, 1, 1990), Optional(0));
  EXPECT_THAT(pdu::S7_TagesnummerErmitteln(1, 3, 2000), Optional(3712));
  EXPECT_FALSE(pdu::S7_TagesnummerErmitteln(1, 13, 2000));

  const pdu::TimeStamps wire = pdu::S7_ZeitstempelAufteilen({86'399'990, 0, 1, 63'444});
  EXPECT_THAT(wire, FieldsAre(IsHex("0526 5BF6 0890"), IsHex("0000 0001 0064")));
  EXPECT_THAT(pdu::readTimeStamps(wire), FieldsAre(86'399'990, 0, 1, 63'444));
}

TEST(TimeStamps, OfNowShowThePcsClock) {
  const auto secondOf = [](const platform::LocalTime& time) {
    const std::int64_t day = pdu::S7_TagesnummerErmitteln(time.day, time.month, time.year).value_or(0);
    return ((day * 24 + time.hour) * 60 + time.minute) * 60 + time.second;
  };
  const std::int64_t before = secondOf(platform::localTime());
  const TimeStampsStruct now = pdu::S7_ZeitJetzt();
  const std::int64_t second = std::int64_t{now.firstDay} * 86'400 + now.firstTime / 1000;
  EXPECT_GE(second, before);
  EXPECT_LE(second, secondOf(platform::localTime()));
  EXPECT_THAT(now, FieldsAre(now.secondTime, now.secondDay, now.firstTime, now.firstDay));
}

TEST(Password, IsPaddedOrCutAndChained) {
  std::array<unsigned char, 8> encoded{};
  std::array<char, 9> text{"abc"};
  ASSERT_TRUE(MPI_V2_MPI_PasswortStringToBin(text.data(), encoded.data(), 0x55));
  EXPECT_THAT(encoded, IsHex("34 37 02 42 77 37 02 42"));
  EXPECT_STREQ(text.data(), "abc     ");

  std::string longer = "\xE4pfelkuchen";
  ASSERT_TRUE(MPI_V2_MPI_PasswortStringToBin(longer.data(), encoded.data(), 0x17));
  ASSERT_TRUE(MPI_V2_MPI_PasswortBinToString(text.data(), encoded.data(), 0x17));
  EXPECT_STREQ(text.data(), "\xE4pfelkuc");
  EXPECT_STREQ(longer.c_str(), text.data());
}

}  // namespace
}  // namespace tq4::test
