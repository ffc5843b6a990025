// The flat API's queries and commands, over every transport: they differ in how a refusal comes back.
#include <array>

#include "api/services.h"
#include "tq4/flat.h"

namespace tq4::test {
namespace {

using testing::ElementsAre;
using testing::FieldsAre;

TEST_P(Services, FlatQueriesDescribeTheCpu) {
  bool flag = false;
  EXPECT_EQ(flat(MPI6_IsPLCInRunMode, &flag), 0);
  EXPECT_TRUE(flag);
  cpu.setMode(sim::Mode::Stop);
  EXPECT_EQ(flat(MPI6_IsPLCInRunMode, &flag), 0);
  EXPECT_FALSE(flag);

  std::array<char, 21> order{};
  EXPECT_EQ(flat(MPI6_GetOrderNrPlc, order.data()), 0);
  EXPECT_STREQ(order.data(), "TQ4 315-0SIM0-0AB0  ");

  std::array<std::uint16_t, 6> a{};
  std::uint32_t memory = 0;
  EXPECT_EQ(flat(MPI6_GetSystemValues, &a[0], &a[1], &a[2], &a[3], &a[4], &memory, &a[5]), 0);
  EXPECT_THAT(a, ElementsAre(16384, 16384, 16384, 2048, 2048, 32768));
  EXPECT_EQ(memory, 0x60000U);

  EXPECT_EQ(flat(MPI6_CanPlcSendIdentData, &flag), 0);
  EXPECT_TRUE(flag);
  char t[6][500];
  EXPECT_EQ(flat(MPI6_GetPlcIdentData, t[0], t[1], t[2], t[3], t[4], t[5]), 0);
  EXPECT_THAT((std::vector<std::string>{t, t + 6}),
              ElementsAre("Test station", "PLC_1", "Line 4", "S N-0042", "MMC 0815", "Hall 2"));

  cpu.setSzl(0x0019, 0, sim::Szl{4, hex("000C 0506  0001 0102  000B 0304")});
  std::array<std::uint8_t, 6> leds{};
  EXPECT_EQ(flat(MPI6_GetPlcErrorLED, &leds[0], &leds[1], &leds[2], &leds[3], &leds[4], &leds[5]), 0);
  EXPECT_THAT(leds, ElementsAre(1, 2, 3, 4, 5, 6));
}

TEST_P(Services, FlatQueriesThatFailSayWhy) {
  bool flag = true;
  std::uint8_t led = 0;
  cpu.inject(sim::fault::refuse(0xD401));
  EXPECT_EQ(flat(MPI_A_IstPasswortNotwendig, &flag, 'W'), 0xD401);
  EXPECT_TRUE(flag);  // written only on success
  cpu.inject(sim::fault::refuse(0xD401));
  EXPECT_EQ(flat(MPI_A_KannCPUIdentifikationsDatenLiefern, &flag), 0xD401);
  cpu.setSzl(0x0019, 0, std::nullopt);
  EXPECT_EQ(flat(MPI_A_GetCPUFehlerLEDs, &led, &led, &led, &led, &led, &led), 0xD401);

  cpu.setSzl(0x0019, 0, sim::Szl{2, hex("0001")});
  EXPECT_EQ(flat(MPI_A_GetCPUFehlerLEDs, &led, &led, &led, &led, &led, &led), 511);
  cpu.setSzl(0x0424, 0, sim::Szl{4, hex("5144 FF08")});
  EXPECT_EQ(flat(MPI_A_IstCPUInRun, &flag), 511);

  EXPECT_EQ(flat(MPI_A_IstCPUInRun, nullptr), 510);
  EXPECT_EQ(flat(MPI_A_IstPasswortNotwendig, &flag, 'r'), 510);
  cpu.inject(sim::fault::setByte(0, 0x33));
  station.setTimeout(kShortTimeout);
  EXPECT_EQ(flat(MPI_A_IstCPUInRun, &flag), 509);
}

TEST_P(Services, FlatPasswordLiftsTheProtection) {
  const auto protection = [&] {
    std::array<std::uint16_t, 4> v{};
    bool needed = false;
    EXPECT_EQ(flat(MPI6_GetLevelOfProtection, &v[0], &v[1], &v[2], &v[3]), 0);
    EXPECT_EQ(flat(MPI6_IsPasswordRequired, &needed, 'W'), 0);
    return std::tuple{v, needed};
  };
  const auto send = [&](const char* literal) {
    bool accepted = true;
    const int error = flat(MPI6_SendPasswordToPlc, literal, &accepted);
    return std::tuple{error, accepted};
  };

  // A CPU without protection refuses any password with a word that has no text of its own.
  EXPECT_THAT(protection(), FieldsAre(ElementsAre(1, 0, 1, 2), false));
  EXPECT_THAT(send("sesame"), FieldsAre(0xD605, false));
  std::array<char, MPI_A_ERROR_TEXT_SIZE> text{};
  ASSERT_TRUE(MPI_A_GetDLLErrorEng(-1, text.data(), 0xD605));
  EXPECT_STREQ(text.data(), "Error number is unknown!");

  cpu.protect(sim::Protection::Write, "sesame");
  EXPECT_THAT(protection(), FieldsAre(ElementsAre(1, 2, 2, 2), true));
  EXPECT_THAT(send("sesame789"), FieldsAre(602, false));
  EXPECT_THAT(send("sesame78"), FieldsAre(0, false));
  cpu.inject(sim::fault::refuse(0xD605));
  EXPECT_THAT(send("sesame"), FieldsAre(0xD605, false));
  EXPECT_THAT(send("sesame"), FieldsAre(0, true));
  cpu.with([](sim::State& state) { state.modeSwitch = sim::ModeSwitch::Stop; });
  EXPECT_THAT(protection(), FieldsAre(ElementsAre(1, 2, 1, 0), false));
}

TEST_P(Services, FlatDirectoryListsTheDataBlocks) {
  std::vector<std::uint16_t> numbers(2);
  std::uint32_t count = 9;
  EXPECT_EQ(flat(MPI6_GetDBInPlc, numbers.data(), &count), 0);
  EXPECT_EQ(count, 0U);

  cpu.putDb(7, pattern(300));
  cpu.putDb(40000, {});
  EXPECT_EQ(flat(MPI6_GetCountDB, &count), 0);
  EXPECT_EQ(count, 2U);
  EXPECT_EQ(flat(MPI6_GetDBInPlc, numbers.data(), &count), 0);
  EXPECT_THAT(numbers, ElementsAre(7, 40000));

  std::uint16_t length = 0;
  EXPECT_EQ(flat(MPI6_GetLengthDB, std::uint16_t{7}, &length), 0);
  EXPECT_EQ(length, 300);
  EXPECT_EQ(flat(MPI6_GetLengthDB, std::uint16_t{8}, &length), 0xD209);
  EXPECT_EQ(length, 0);
}

TEST_P(Services, FlatCommandsHaveTheirOwnErrorWords) {
  EXPECT_EQ(flat(MPI6_CPUNeustart), 727);
  EXPECT_EQ(flat(MPI6_SetPLCToStop), 0);
  EXPECT_EQ(cpu.mode(), sim::Mode::Stop);
  EXPECT_EQ(flat(MPI6_SetPLCToStop), 726);

  for (const auto& [command, plcError, error] : {std::tuple{&MPI6_CPUWiederanlauf, 0x8104, 724},
                                                 {&MPI6_CPUWiederanlauf, 0x8402, 727},
                                                 {&MPI6_PLCWarmRestart, 0x8104, 0x8104},
                                                 {&MPI6_CopyRamToRom, 0x8702, 724},
                                                 {&MPI6_CopyRamToRom, 0x8001, 725}}) {
    cpu.inject(sim::fault::refuse(static_cast<std::uint16_t>(plcError)));
    EXPECT_EQ(flat(command), error);
  }
  EXPECT_EQ(flat(MPI6_PLCWarmRestart), 0);
  EXPECT_EQ(cpu.mode(), sim::Mode::Run);
}

TEST_P(Services, FlatClockIsCheckedBothWays) {
  sim::Buffer clock(8);
  std::array<char, 24> text{};
  EXPECT_EQ(flat(MPI6_WritePlcClock, hex("75 07 14 09 05 30 25 05").data()), 0);
  EXPECT_EQ(flat(MPI6_WritePlcClock, hex("23 07 14 09 05 60 25 05").data()), 510);
  EXPECT_EQ(flat(MPI6_ReadPlcClock, clock.data(), text.data()), 0);
  EXPECT_STREQ(text.data(), "2075-07-14-09:05:30.250");

  cpu.with([](sim::State& state) { state.clock[1] = 0; });
  EXPECT_EQ(flat(MPI6_ReadPlcClock, clock.data(), text.data()), 0);
  EXPECT_THAT(clock, IsHex("75 00 14 09 05 30 25 05"));
  EXPECT_STREQ(text.data(), "");
}

}  // namespace
}  // namespace tq4::test
