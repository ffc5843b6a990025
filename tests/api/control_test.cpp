#include "api/services.h"

namespace tq4::test {
namespace {

using sim::BlockType;
using sim::Mode;

constexpr Outcome kWrongState = refusedWith(0x8402);
constexpr Outcome kProtected = refusedWith(0xD241);

TEST_P(Services, StopsAndRestarts) {
  for (const auto restart : {MPI_V2_MPI_Neustart, MPI_V2_MPI_Wiederanlauf}) {
    EXPECT_EQ(call(MPI_V2_MPI_Stop), kDone);
    EXPECT_EQ(cpu.mode(), Mode::Stop);
    EXPECT_EQ(call(restart), kDone);
    EXPECT_EQ(cpu.mode(), Mode::Run);
  }
}

TEST_P(Services, RefusedModeChangesAreReported) {
  EXPECT_EQ(call(MPI_V2_MPI_Neustart), kWrongState);
  EXPECT_EQ(call(MPI_V2_MPI_Wiederanlauf), kWrongState);
  cpu.setMode(Mode::Stop);
  EXPECT_EQ(call(MPI_V2_MPI_Stop), kWrongState);

  cpu.with([](sim::State& state) { state.modeSwitch = sim::ModeSwitch::Stop; });
  EXPECT_EQ(call(MPI_V2_MPI_Neustart), kWrongState);
  EXPECT_EQ(call(MPI_V2_MPI_Wiederanlauf), kWrongState);

  cpu.protect(sim::Protection::Write, "secret");
  for (const auto change : {MPI_V2_MPI_Stop, MPI_V2_MPI_Neustart, MPI_V2_MPI_Wiederanlauf}) {
    EXPECT_EQ(call(change), kProtected);
    // Any error word of that class is the wrong state.
    cpu.inject(sim::fault::refuse(0x8404));
    EXPECT_EQ(call(change), kWrongState);
  }
}

TEST_P(Services, Compresses) {
  EXPECT_EQ(call(MPI_V2_MPI_AGKomprimieren), kDone);
  cpu.inject(sim::fault::refuse(0xD20C));
  EXPECT_EQ(call(MPI_V2_MPI_AGKomprimieren), refusedWith(0xD20C));
  EXPECT_EQ(cpu.with([](sim::State& state) { return state.compressions; }), 1);
}

TEST_P(Services, MemoryResetKeepsOnlyWhatWasCopiedToRom) {
  cpu.putDb(1, hex("1111"));
  EXPECT_EQ(call(MPI_V2_MPI_RamNachRomUebertragen), kWrongState);
  EXPECT_EQ(call(MPI_V2_MPI_AGUrloeschen), refusedWith(0xD081));

  cpu.setMode(Mode::Stop);
  EXPECT_EQ(call(MPI_V2_MPI_RamNachRomUebertragen), kDone);
  cpu.putDb(2, hex("2222"));
  EXPECT_EQ(call(MPI_V2_MPI_AGUrloeschen), kDone);
  EXPECT_TRUE(cpu.block({BlockType::DB, 1}));
  EXPECT_FALSE(cpu.block({BlockType::DB, 2}));

  // Some transports connect anew after a reset.
  EXPECT_EQ(call(MPI_V2_MPI_Neustart), kDone);
}

TEST_P(Services, CopiesToRomOnAnAnswerOfAnotherTypeWithoutAnErrorWord) {
  cpu.setMode(Mode::Stop);
  cpu.putDb(1, hex("1111"));
  cpu.inject(sim::fault::setByte(1, 0x07));
  EXPECT_EQ(call(MPI_V2_MPI_RamNachRomUebertragen), kDone);
  EXPECT_EQ(cpu.armedFaults(), 0U);

  // An ack-data answer has to be the one to the request.
  cpu.inject(sim::fault::setByte(4, 0x01));
  EXPECT_LT(call(MPI_V2_MPI_RamNachRomUebertragen).result, 0);
}

// The answer to the setup echoes its function behind the error code, and only these two bytes count. SIMATIC NET
// looks at no function, only at the refusal.
TEST_P(Services, SetupIsRefusedByAnErrorCodeNotByAClassAlone) {
  const struct {
    std::size_t offset;
    std::uint8_t value;
    bool connects;
  } answers[] = {{10, 0x81, true}, {11, 0x01, false}, {12, 0xF1, GetParam().kind == TQ4_S7ONLINE}};
  for (const auto& answer : answers) {
    cpu.inject(sim::fault::setByte(answer.offset, answer.value),
               [](sim::View pdu) { return pdu.size() > 12 && pdu[1] == 3 && pdu[12] == 0xF0; });
    if (answer.connects) {
      EXPECT_NO_THROW(station.reconnect()) << answer.offset;
    } else {
      EXPECT_ANY_THROW(station.reconnect()) << answer.offset;
    }
    EXPECT_EQ(cpu.armedFaults(), 0U);
  }
  station.reconnect();
  sim::Buffer time(8);
  EXPECT_EQ(call(MPI_V2_MPI_UhrzeitAuslesen, time.data()), kDone);
}

TEST_P(Services, SetsAndReadsTheClock) {
  sim::Buffer time = hex("99 12 31 23 59 58 76 56");
  EXPECT_EQ(call(MPI_V2_MPI_UhrzeitUebergeben, time.data()), kDone);
  EXPECT_THAT(cpu.with([](sim::State& state) { return state.clock; }), testing::ElementsAreArray(time));

  sim::Buffer read(8);
  EXPECT_EQ(call(MPI_V2_MPI_UhrzeitAuslesen, read.data()), kDone);
  EXPECT_EQ(read, time);

  cpu.inject(sim::fault::refuse(0xDC01));
  EXPECT_EQ(call(MPI_V2_MPI_UhrzeitUebergeben, time.data()), refusedWith(0xDC01));

  // A length of 0 announces nothing; the time stands where it always does.
  cpu.inject(sim::fault::rewrite([](sim::Buffer& answer) { sim::setWord(answer, 24, 0); }));
  read.assign(8, 0);
  EXPECT_EQ(call(MPI_V2_MPI_UhrzeitAuslesen, read.data()), kDone);
  EXPECT_EQ(read, time);

  // An answer whose data leave out the last byte of the time, which only stands behind them.
  cpu.inject(sim::fault::rewrite([](sim::Buffer& answer) { sim::setWord(answer, 24, sim::wordAt(answer, 24) - 1); }));
  EXPECT_LT(call(MPI_V2_MPI_UhrzeitAuslesen, read.data()).result, 0);
}

TEST_P(Services, PasswordOpensAProtectedCpu) {
  int accepted = -1;
  const auto present = [&](std::string password) {
    password.resize(9);
    sim::Buffer encoded(8);
    MPI_V2_MPI_PasswortStringToBin(password.data(), encoded.data(), 0x55);
    return call(MPI_V2_MPI_PasswortUebergeben, encoded.data(), &accepted);
  };
  cpu.protect(sim::Protection::Write, "Gate 7");

  EXPECT_EQ(present("Gate 8"), refusedWith(0xD602));
  EXPECT_EQ(accepted, 0);
  EXPECT_EQ(call(MPI_V2_MPI_Stop), kProtected);

  // The second time the CPU objects that the partner is legitimised already.
  for (int time = 0; time < 2; ++time) {
    accepted = -1;
    EXPECT_EQ(present("Gate 7"), kDone);
    EXPECT_EQ(accepted, 1);
  }
  EXPECT_EQ(call(MPI_V2_MPI_Stop), kDone);
}

// The reference runs from 2 to 255, the sequence numbers of the links through a byte of their own.
TEST_P(Services, CountersWrapAround) {
  sim::Buffer time(8);
  for (int job = 0; job < 300; ++job) {
    ASSERT_EQ(call(MPI_V2_MPI_UhrzeitAuslesen, time.data()), kDone) << job;
  }
  const std::vector<sim::Buffer> requests = cpu.received();
  ASSERT_EQ(requests.size(), 300U);
  for (std::size_t job = 1; job < requests.size(); ++job) {
    const int previous = sim::wordAt(requests[job - 1], 3);
    ASSERT_EQ(sim::wordAt(requests[job], 3), previous == 255 ? 2 : previous + 1);
  }
}

TEST_P(Services, PassesAHostsOwnPduThrough) {
  sim::Buffer request = hex("32 07 0000 0000 0008 0004  000112 04 11 47 01 00  0A 00 0000");
  sim::Buffer answer(1500);
  unsigned short length = 0;
  short error = 0;
  const bool done = MPI_V2_MPI_DatenDirektAnCpuSenden(id, request.data(), static_cast<unsigned short>(request.size()),
                                                      answer.data(), &length, &error);
  ASSERT_EQ(done, offers(Service::DirectPdu));
  if (done) {
    EXPECT_THAT(sim::slice(answer, 0, length),
                IsHex("32 07 0000 ??00 000C 000E  000112 08 12 87 01 ?? 0000 0000  FF 09 000A 0019 2402291337421235"));
  }
}

}  // namespace
}  // namespace tq4::test
