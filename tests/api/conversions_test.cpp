#include <gmock/gmock.h>

#include <array>

#include "harness/hex.h"
#include "tq4/flat.h"

namespace tq4 {
namespace {

using test::hex;
using test::IsHex;
using testing::ElementsAre;

TEST(Conversions, NumbersComeFromBigEndianBuffers) {
  float real = 0;
  std::int32_t dint = 0;
  std::int16_t integer = 0;
  ASSERT_TRUE(MPI_A_RealFromByteBuffer(&real, hex("C0 48 F5 C3").data()));
  ASSERT_TRUE(MPI_A_DIntFromByteBuffer(&dint, hex("12 34 56 78").data()));
  ASSERT_TRUE(MPI_A_IntFromByteBuffer(&integer, hex("FF FE").data()));
  EXPECT_EQ(real, -3.14F);
  EXPECT_EQ(dint, 0x12345678);
  EXPECT_EQ(integer, -2);

  const std::uint16_t pi[] = {0x4048, 0xF5C3};
  const std::uint16_t minusTwo[] = {0xFFFF, 0xFFFE};
  ASSERT_TRUE(MPI_A_RealFromWordBuffer(&real, pi));
  ASSERT_TRUE(MPI_A_DIntFromWordBuffer(&dint, minusTwo));
  ASSERT_TRUE(MPI_A_IntFromWordBuffer(&integer, minusTwo));
  EXPECT_EQ(real, 3.14F);
  EXPECT_EQ(dint, -2);
  EXPECT_EQ(integer, -1);
}

TEST(Conversions, NumbersGoIntoBigEndianBuffersAndNoFurther) {
  std::array<std::uint8_t, 5> bytes{};
  ASSERT_TRUE(MPI_A_IntToByteBuffer(-2, bytes.data()));
  EXPECT_THAT(bytes, IsHex("FF FE 00 00 00"));
  ASSERT_TRUE(MPI_A_DIntToByteBuffer(0x12345678, bytes.data()));
  EXPECT_THAT(bytes, IsHex("12 34 56 78 00"));
  ASSERT_TRUE(MPI_A_RealToByteBuffer(3.14F, bytes.data()));
  EXPECT_THAT(bytes, IsHex("40 48 F5 C3 00"));

  std::array<std::uint16_t, 3> words{};
  ASSERT_TRUE(MPI_A_DIntToWordBuffer(-2, words.data()));
  EXPECT_THAT(words, ElementsAre(0xFFFF, 0xFFFE, 0));
  ASSERT_TRUE(MPI_A_RealToWordBuffer(3.14F, words.data()));
  EXPECT_THAT(words, ElementsAre(0x4048, 0xF5C3, 0));
}

TEST(Conversions, BcdRefusesWhatIsNoTwoDigitNumber) {
  const struct {
    bool (*convert)(std::uint8_t, std::uint8_t*);
    std::uint8_t from;
    bool ok;
    std::uint8_t result;
  } cases[] = {{MPI6_BcdToDecimal, 0x59, true, 59},  {MPI6_BcdToDecimal, 0x99, true, 99},
               {MPI6_BcdToDecimal, 0x5A, false, 50}, {MPI6_BcdToDecimal, 0xA1, false, 0},
               {MPI6_DecimalToBcd, 59, true, 0x59},  {MPI6_DecimalToBcd, 99, true, 0x99},
               {MPI6_DecimalToBcd, 100, false, 0xEE}};
  for (const auto& each : cases) {
    std::uint8_t result = 0xEE;
    EXPECT_EQ(each.convert(each.from, &result), each.ok) << +each.from;
    EXPECT_EQ(result, each.result) << +each.from;
  }
}

TEST(Conversions, RefuseNullPointers) {
  float real = 0;
  const std::uint16_t words[2] = {};
  EXPECT_FALSE(MPI_A_RealFromByteBuffer(&real, nullptr));
  EXPECT_FALSE(MPI_A_DIntFromWordBuffer(nullptr, words));
  EXPECT_FALSE(MPI_A_IntToByteBuffer(1, nullptr));
  EXPECT_FALSE(MPI_A_RealToWordBuffer(1, nullptr));
  EXPECT_FALSE(MPI6_BcdToDecimal(1, nullptr));
  EXPECT_FALSE(MPI6_DecimalToBcd(1, nullptr));
}

TEST(Library, TellsThatItIsThereAndItsVersion) {
  char version[6];
  EXPECT_TRUE(MPI6_GetVersionOrvex());
  ASSERT_TRUE(MPI_A_GetVersionVonDLL(version));
  EXPECT_STREQ(version, "V6.10");
}

}  // namespace
}  // namespace tq4
