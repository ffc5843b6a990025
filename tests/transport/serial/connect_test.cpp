// Introduction, connect, and the adapter's own services.
#include "transport/serial/adapter.h"

namespace tq4::test {
namespace {

using sim::Buffer;
using testing::ElementsAre;

TEST_F(Adapter, TheBusParametersFollowTheBusRate) {
  MPI_V2_SetRS232SekundaereBaudrate(id, 19200);
  EXPECT_EQ(introduce(126, 7), kDone);
  EXPECT_THAT(adapter.telegrams(),
              ElementsAre(IsHex("01 03 02 86 00 64 00 25 00 3C 00 16 00 00 0A 01 07 7E 02 01 01 03 81")));
}

TEST_F(Adapter, TheAdaptersReportsBecomeErrorWords) {
  const std::pair<std::string, unsigned short> reports[] = {{"0314", 0x4235}, {"0315", 0x4265}, {"031A", 522},
                                                            {"0313", 522},    {"0330", 518},    {"03", 518}};
  for (const auto& [number, errorWord] : reports) {
    adapter.rewriteTelegram(0, replaceBy("01 03 20 'E=" + number + "'"));
    EXPECT_EQ(introduce(), refusedWith(errorWord)) << number;
  }
  pauses();

  const sim::Rewrite notReady = replaceBy("01 03 20 'E=031B'");
  adapter.rewriteTelegram(0, notReady);
  EXPECT_EQ(introduce(), kDone);
  adapter.rewriteTelegram(0, notReady);
  adapter.rewriteTelegram(1, notReady);
  EXPECT_EQ(introduce(), refusedWith(591));
  EXPECT_THAT(pauses(), ElementsAre(100, 200, 100, 200));
}

TEST_F(Adapter, ASilentAdapterIsCalledSixTimes) {
  adapter.loseOutputAfter(0);
  EXPECT_EQ(introduce(), (Outcome{-1, 0}));
  EXPECT_THAT(adapter.transcript(), ElementsAre("> 02 02 02 02 02 02"));
}

// The adapter still holds the answer to a job given up, and insists on sending it first.
TEST_F(Adapter, TheIntroductionAndTheConnectFetchATelegramThatIsInTheirWay) {
  for (const bool introduced : {true, false}) {
    SCOPED_TRACE(introduced ? "introduction" : "connect");
    cpu.inject(sim::fault::hold());
    EXPECT_EQ(flag(0), -7);
    cpu.release();
    adapter.settle();
    if (introduced) {
      EXPECT_EQ(introduce(), kDone);
    }
    EXPECT_EQ(connect(), kDone);
    EXPECT_EQ(flag(1), 0x22);
  }
}

TEST_F(Adapter, AnAdapterThatIsStillConnectedIsIntroducedTwice) {
  adapter.insertTelegram(0, hex("00 0C 05 14 80"));
  EXPECT_EQ(introduce(), kDone);
  EXPECT_THAT(adapter.telegrams(), ElementsAre(IsHex("01 03 ..."), IsHex("01 08 02"), IsHex("00 0C 14 05 80"),
                                               IsHex("01 04 02"), IsHex("01 03 ...")));
}

TEST_F(Adapter, TheConnectNamesItsCpuAndTheRecoveryKeepsToIt) {
  EXPECT_EQ(connect(2, -1, 3), kDone);
  EXPECT_EQ(lastConnectRequest().back(), 0x00);
  EXPECT_EQ(connect(2, 1, 3), kDone);
  adapter.clearLog();
  EXPECT_EQ(recover(), kDone);
  EXPECT_THAT(lastConnectRequest(), IsHex("00 0D 00 05 E0 04 00 80 00 02 01 06 01 00 00 01 02 02 01 23"));
  EXPECT_EQ(connect(9), refusedWith(0x4116));
}

TEST_F(Adapter, BadAnswersToTheConnectGiveTheirCodes) {
  adapter.rewriteFrame(0, flipCheckByte);
  EXPECT_EQ(connect(), (Outcome{-6, 0}));
  adapter.rewriteFrame(0, [](Buffer& frame) { frame.pop_back(); });
  EXPECT_EQ(connect(), (Outcome{-5, 0}));
  adapter.rewriteTelegram(0, flip(15));
  EXPECT_EQ(connect(), (Outcome{-7, 0}));
  adapter.rewriteTelegram(0, [](Buffer& telegram) { telegram.resize(15); });
  EXPECT_EQ(connect(), (Outcome{-7, 0}));
  cpu.inject(sim::fault::setByte(12, 0xF1));
  EXPECT_EQ(connect(), (Outcome{-10, 0}));
  EXPECT_EQ(connect(), kDone);
}

TEST_F(Adapter, AFailedConfirmGetsOneMoreTry) {
  const sim::Rewrite refusal = replaceBy("00 0C 05 14 80");
  adapter.rewriteTelegram(1, refusal);
  EXPECT_EQ(connect(), kDone);
  EXPECT_THAT(adapter.telegrams(),
              ElementsAre(IsHex("00 0D ..."), IsHex("00 0C 14 05 05 01"), IsHex("00 0C 14 05 80"), IsHex("01 04 02"),
                          IsHex("01 03 ..."), IsHex("00 0D ..."), IsHex("00 0C 14 05 05 01"),
                          IsHex("00 0C 14 05 F1 00 ..."), IsHex("00 0C 14 05 B0 01 00")));

  adapter.rewriteTelegram(1, refusal);
  adapter.rewriteTelegram(6, refusal);
  EXPECT_EQ(connect(), (Outcome{-6, 0}));
}

TEST_F(Adapter, ADisconnectNeedsNoAnswer) {
  adapter.rewriteTelegram(0, replaceBy(""));
  EXPECT_EQ(MPI_V2_MPI_KommunikationAbschliessen(id), 0);
  EXPECT_FALSE(adapter.with([](sim::MpiBus& bus) { return bus.joined; }));
}

TEST_F(Adapter, TheStationListCanBeEvaluatedWhateverItEndsWith) {
  const auto stations = [&] {
    Buffer list(512);
    std::vector<short> found(300);
    short count = 0;
    EXPECT_EQ(MPI_V2_MPI_ErreichbareTeilnehmer(id, list.data(), nullptr), 0);
    EXPECT_EQ(MPI_V2_MPI_ErreichbareTeilnehmerAuswerten(id, TQ4_PC_ADAPTER, list.data(), 0, found.data(), &count), 0);
    found.resize(count);
    return found;
  };
  EXPECT_THAT(stations(), ElementsAre(2));
  adapter.rewriteTelegram(0, [](Buffer& list) { list.back() = 0x30; });
  EXPECT_THAT(stations(), ElementsAre(2, 126));
}

TEST_F(Adapter, NamesTheCpuOnWhichItIsPlugged) {
  unsigned char address = 0;
  EXPECT_EQ(MPI_V2_MPI_GetDirektAngeschlosseneCPU(id, &address), 0);
  EXPECT_EQ(address, 2);
  for (const char* answer : {"01 08 20 00 00 07", "01 07 20 00 00 07 1F"}) {
    adapter.rewriteTelegram(0, replaceBy(answer));
    EXPECT_EQ(MPI_V2_MPI_GetDirektAngeschlosseneCPU(id, &address), -6);
  }
}

}  // namespace
}  // namespace tq4::test
