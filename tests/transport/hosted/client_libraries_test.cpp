// What holds for both transports that run through a client library.
#include "api/services.h"
#include "harness/rigs/hosted_rigs.h"
#include "harness/stand_ins.h"
#include "tq4/mpi6.h"

namespace tq4::test {
namespace {

using namespace sim::fault;
using sim::Buffer;

TEST(ClientLibraries, AreLoadedWholeOrNotAtAll) {
  const auto expectNothingToLoad = [] {
    EXPECT_FALSE(MPI_V2_MPI_V2_BrentaMitFunktionenLaden());
    EXPECT_FALSE(MPI_V2_SimaticManagerDLLFunktionenLaden());
    EXPECT_FALSE(MPI_V2_SimaticManagerDLLFunktionenSindGeladen());

    // Without the library no connection is made, so no id is written.
    int id = 7;
    std::uint16_t errorWord = 0;
    EXPECT_FALSE(MPI6_Open_SimaticNet(&id, &errorWord));
    EXPECT_EQ(std::pair(id, +errorWord), std::pair(7, 1000));

    short error = 0;
    MPI_V2_NeueInstanzAnlegen(&id, TQ4_BRENTA_SERIAL);
    EXPECT_EQ(MPI_V2_EinleitungsSequenz(id, 31, 0, &error), 0x223);
    MPI_V2_InstanzLoeschen(id);
  };
  expectNothingToLoad();
  {
    const InstalledStandIns incomplete{"incomplete"};
    expectNothingToLoad();
  }
  {
    const InstalledStandIns complete;
    EXPECT_TRUE(MPI_V2_MPI_V2_BrentaMitFunktionenLaden());
    EXPECT_TRUE(MPI_V2_SimaticManagerDLLFunktionenLaden());
  }
  EXPECT_TRUE(MPI_V2_SimaticManagerDLLFunktionenSindGeladen());
  for (int time = 0; time < 2; ++time) {
    EXPECT_TRUE(MPI_V2_MPI_V2_BrentaDLLFreigeben());
    EXPECT_TRUE(MPI_V2_SimaticManagerDLLFreigeben());
  }
  expectNothingToLoad();
}

class Hosted : public Services {
 protected:
  static bool isBrenta() { return GetParam().kind == TQ4_BRENTA_SERIAL; }

  sim::CallServer& calls() {
    return isBrenta() ? static_cast<BrentaRig&>(station.rig()).server.calls()
                      : static_cast<S7OnlineRig&>(station.rig()).driver.calls();
  }

  // The year of the CPU's clock, or the failure.
  int year() {
    Buffer time(8);
    const Outcome outcome = call(MPI_V2_MPI_UhrzeitAuslesen, time.data());
    return outcome == kDone ? time[0] : outcome.result;
  }
};

INSTANTIATE_TEST_SUITE_P(Over, Hosted, testing::Values(brentaTransport(), s7OnlineTransport()),
                         testing::PrintToStringParamName{});

TEST_P(Hosted, NothingReachesALibraryThatWasFreed) {
  const InstalledStandIns stillInMemory;
  MPI_V2_MPI_V2_BrentaDLLFreigeben();
  MPI_V2_SimaticManagerDLLFreigeben();
  calls().takeCalls();

  Buffer list(512);
  EXPECT_EQ(call(MPI_V2_MPI_Stop).result, isBrenta() ? -1 : -2);
  EXPECT_EQ(MPI_V2_MPI_ErreichbareTeilnehmer(id, list.data(), nullptr), isBrenta() ? 0x226 : -1);
  EXPECT_EQ(call(MPI_V2_KELVANO_KommunikationZumAGAufbauen, std::uint8_t{2}).result, isBrenta() ? 0x225 : -1);
  EXPECT_THAT(calls().takeCalls(), testing::IsEmpty());

  MPI_V2_MPI_V2_BrentaMitFunktionenLaden();
  MPI_V2_SimaticManagerDLLFunktionenLaden();
  station.reconnect();
  EXPECT_EQ(year(), 0x24);
  station.rig().disconnect(id);
  MPI_V2_MPI_V2_BrentaDLLFreigeben();
  MPI_V2_SimaticManagerDLLFreigeben();
  EXPECT_EQ(MPI_V2_MPI_KommunikationAbschliessen(id), 0);
}

// The rig counts the handles in the end.
TEST_P(Hosted, DeletingAConnectionGivesBackItsHandlesAndNoOthers) {
  int second = -1;
  ASSERT_TRUE(MPI_V2_NeueInstanzAnlegen(&second, GetParam().kind));
  station.rig().connect(second);
  cpu.clearLog();
  EXPECT_TRUE(MPI_V2_InstanzLoeschen(second));
  EXPECT_THAT(cpu.received(), testing::IsEmpty());
  EXPECT_EQ(year(), 0x24);
  EXPECT_TRUE(MPI_V2_InstanzLoeschen(id));
}

// It comes either before the next request goes out, or just before the answer to that.
TEST_P(Hosted, ALateAnswerIsNotTakenForTheNextOne) {
  std::uint8_t nextYear = 0x30;
  for (const sim::Fault& late : {hold(), holdUntilNextRequest()}) {
    station.setTimeout(std::chrono::milliseconds{1});
    cpu.inject(late);
    EXPECT_EQ(year(), isBrenta() ? -5 : -8);
    cpu.release();
    cpu.with([&](sim::State& state) { state.clock[0] = ++nextYear; });
    station.setTimeout(kPatientTimeout);
    EXPECT_EQ(year(), nextYear);
  }
}

TEST_P(Hosted, AFailureNamesItsStep) {
  const struct {
    sim::Fault fault;
    int brenta;
    int s7online;
  } cases[] = {{setByte(4, 0x77), -6, -9}, {cutTo(0), -6, -9},          {setByte(12, 0x28), -7, -10},
               {lengthenBy(390), -5, -8},  {closeConnection(), -5, -8}, {{}, -1, -2}};
  for (const auto& [fault, brenta, s7online] : cases) {
    cpu.setMode(sim::Mode::Run);
    cpu.inject(fault);
    EXPECT_EQ(call(MPI_V2_MPI_Stop).result, isBrenta() ? brenta : s7online);
  }
}

TEST_P(Hosted, ABrokenLinkIsNotAPendingPush) {
  StrukturStatusSteuernVariable record{.code = 0x0101, .inStatus = 1, .size = 1};
  StrukturStatusSteuernVariable* list = &record;
  unsigned short job = 0;
  short error = 0;
  ASSERT_EQ(MPI_V2_MPI_EinleitungStatusVarKontinuierlich(id, &list, 2, 0, &job, &error, 1), 0);

  Buffer answer(1000);
  short length = 0;
  int pending = 0;
  cpu.inject(closeConnection(), 1);
  EXPECT_EQ(call(MPI_V2_MPI_StatusVarKontinuierlichAufrufen, answer.data(), &length, job, &pending).result,
            isBrenta() ? -10 : -8);
}

TEST_P(Hosted, ListsTheStations) {
  Buffer list(512);
  unsigned short length = 0;
  EXPECT_EQ(MPI_V2_MPI_ErreichbareTeilnehmer(id, list.data(), &length), 0);
  EXPECT_EQ(length, isBrenta() ? 127 : 126);
  EXPECT_THAT(list, IsHex("10 10 30 10 ..."));
  EXPECT_EQ(year(), 0x24);
}

TEST_P(Hosted, AMemoryResetPausesOnlyForAPlcThatIsListedEarly) {
  using namespace std::chrono_literals;
  cpu.setMode(sim::Mode::Stop);
  for (const int absences : {3, 4, 101}) {
    calls().absences = absences;
    station.clock.clearSleeps();
    EXPECT_EQ(call(MPI_V2_MPI_AGUrloeschen), kDone);

    std::vector<std::chrono::microseconds> pauses(isBrenta() ? 2 : 0, 2s);
    pauses.insert(pauses.end(), absences < 4 ? 1 : 0, 9s);
    EXPECT_EQ(station.clock.sleeps(), pauses) << absences;
    EXPECT_EQ(calls().absences, absences > 100 ? 1 : 0);
  }
  cpu.inject(refuse(0x8104), 1);
  EXPECT_EQ(call(MPI_V2_MPI_AGUrloeschen).result, isBrenta() ? -301 : -302);

  station.reconnect();
  calls().fail(isBrenta() ? "BRNServerOpen" : "SCP_open");
  EXPECT_EQ(call(MPI_V2_MPI_AGUrloeschen).result, isBrenta() ? -400 : -100);
}

}  // namespace
}  // namespace tq4::test
