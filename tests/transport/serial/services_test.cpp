// What is peculiar to the services over the PC adapter. The table of services covers the rest.
#include "harness/job_records.h"
#include "transport/serial/adapter.h"

namespace tq4::test {
namespace {

using sim::Buffer;
using testing::ElementsAre;

// A list of 15 records of 10 bytes, sent in parts of at most 60 bytes, so that one answer takes
// several telegrams.
class LongList : public Adapter {
 protected:
  LongList() {
    cpu.setSzl(0x0F00, 1, sim::Szl{10, records});
    adapter.with([](sim::MpiBus& bus) { bus.partSize = 60; });
  }

  // Reads the list into a buffer of the given capacity, then cuts answer down to what was written.
  // It calls the connection directly, so that the capacity can be set to the byte.
  Outcome read(std::size_t capacity = 1000) {
    answer.resize(capacity);
    ByteWriter writer{answer};
    SzlQuery query{0x0F00, 1};
    ErrorWord error = 0;
    const int result = connection.InfoUeberAGAbfragen(query, writer, error);
    answer.resize(writer.size());
    return {result, error};
  }

  const Buffer records = pattern(150);
  Buffer answer;
};

TEST_F(LongList, ItsPartsAreFetchedAndJoined) {
  EXPECT_EQ(read(), kDone);
  // The joined answer keeps one header: 8 bytes given here, 32 left open and 150 of records, 190
  // in all. That is why a capacity of 189 fails below and 190 is enough.
  EXPECT_THAT(answer, IsHex("00 0C 05 14 F0 01 32 07" + std::string(64, '?') + toHex(records)));
  const auto fetch = IsHex("00 0C 14 05 05 01");
  // Without the 6 bytes of the telegram header, 184 bytes go out as parts of 60, 60, 60 and 4. The
  // first comes unasked, three are fetched, and the acknowledge bears the number of the last, 04.
  EXPECT_THAT(adapter.telegrams(),
              ElementsAre(IsHex("00 0C 14 05 F1 01 ..."), fetch, fetch, fetch, IsHex("00 0C 14 05 B0 01 04")));
  EXPECT_EQ(read(189), refusedWith(521));
  EXPECT_EQ(read(190), kDone);
}

TEST_F(LongList, APartOutOfSequenceFailsIt) {
  // Telegram 0 is the adapter's acknowledge, so these are the first, the second and the last part.
  // Byte 5 holds the part's number.
  for (const std::size_t part : {1, 2, 4}) {
    adapter.rewriteTelegram(part, flip(5));
    EXPECT_EQ(read(), (Outcome{-8, 0})) << part;
    ASSERT_EQ(recover(), kDone);
  }
}

TEST_F(LongList, AWrongListIsAcknowledgedAllTheSame) {
  // The records follow 34 bytes of PDU, the last 8 of which are the head of the list, so byte 26
  // is the high byte of its number: 0F00 comes back as 0E00.
  cpu.inject(sim::fault::setByte(26, 0x0E));
  EXPECT_EQ(read(), (Outcome{-8, 0}));
  EXPECT_THAT(adapter.telegrams().back(), IsHex("00 0C 14 05 B0 01 04"));
  // No recover() is needed, because the acknowledge has closed the exchange on both sides.
  EXPECT_EQ(read(), kDone);
}

TEST_F(Adapter, BStackPushesMayRepeatTheirSequenceNumber) {
  cpu.setMode(sim::Mode::Stop);
  cpu.with([](sim::State& state) { state.stack.resize(30, {{sim::BlockType::FC, 1}}); });
  adapter.with([](sim::MpiBus& bus) { bus.partSize = 240; });
  const auto stack = [&] {
    Buffer answer(2000);
    short length = 0;
    EXPECT_EQ(call(MPI_V2_MPI_BStackDatenAbrufen, answer.data(), &length), kDone);
    return sim::copyOf(sim::slice(answer, 30, length - 30));
  };
  const Buffer numberedOn = stack();
  // More than 480 bytes cannot fit in one part of 240, so the answer did come in several pushes.
  EXPECT_GT(numberedOn.size(), 30U * 16);

  // Lowering the number by one makes this push repeat the number of the one before it. The result
  // must stay the same, whereas a list read by parts fails on a wrong number.
  adapter.rewriteTelegram(3, [](Buffer& secondPush) { --secondPush[5]; });
  EXPECT_EQ(stack(), numberedOn);
}

TEST_F(Adapter, TheClockServicesCountAnExchangeWhoseLastDleIsLost) {
  Buffer time(8);
  // Of the adapter's eight transmissions only the last DLE is missing, so the PC's acknowledge has
  // already gone out. The exchange therefore counts, and the next call works without recover().
  adapter.loseOutputAfter(7);
  EXPECT_EQ(call(MPI_V2_MPI_UhrzeitAuslesen, time.data()), (Outcome{-12, 0}));
  adapter.loseOutputAfter(std::nullopt);
  EXPECT_EQ(call(MPI_V2_MPI_UhrzeitAuslesen, time.data()), kDone);
}

TEST_F(Adapter, ASingleShotIsAnnouncedFirst) {
  Buffer buffer = hex("000C 0000 0000 3207 0000 0000 000C 0004 000112 08 12 41 02 00 0000 0000 0A00 0000");
  const auto size = static_cast<short>(buffer.size());
  buffer.resize(1000);
  short length = 0;
  const auto singleShot = [&] {
    return call(MPI_V2_MPI_StatusVariableSingleShot, buffer.data(), buffer.data(), size, &length);
  };

  cpu.inject(sim::fault::refuse(0xD0A5));
  // Refusing the announcement ends the job with the CPU's code; the single shot's own request does
  // not follow.
  EXPECT_EQ(singleShot(), refusedWith(0xD0A5));
  EXPECT_THAT(adapter.telegrams(),
              ElementsAre(IsHex("00 0C 14 05 F1 01 3207 00 0003 00 000C 0020 000112 0812 4110 ...")));

  // A CPU that knows no announcement is asked all the same.
  cpu.inject(sim::fault::refuse(0xD401));
  // The exchange of the announcement takes eight transmissions, so the silence begins with the
  // request itself. The -1 shows that the request was tried in spite of the refusal.
  adapter.loseOutputAfter(8);
  EXPECT_EQ(singleShot(), (Outcome{-1, 0}));
  // The output is still lost, now from the first STX of the announcement on. A failure there has a
  // code of its own, -200.
  EXPECT_EQ(singleShot(), (Outcome{-200, 0}));
}

TEST_F(Adapter, ABlockStatusWaitIsClamped) {
  // 196609 ms. Cut to 16 bits this would be 1 ms and one leap of the clock, and taken whole it
  // would be five leaps. Clamped to 65535 ms it is two, as counted below.
  MPI_V2_SetBausteinStatusNichtBearbeitetTimeoutMs(id, 3 * 65536 + 1);
  const Buffer request(58);
  ByteBuffer<100> answer;
  ErrorWord error = 0;
  EXPECT_EQ(connection.BausteinstatusKontinuierlichAufrufen({.request = request, .receiveOnly = true}, answer, error),
            0);
  EXPECT_EQ(error, 506);
  EXPECT_EQ(clock.leaps, 65'535 / 40'000 + 1);
}

// A continuous job of each kind: status of flag word 20, control of flag byte 20, and status of FC 5.
class ContinuousJobs : public Adapter {
 protected:
  using Statement = StrukturBausteinStatus;

  enum Kind { Status, Control, BlockStatus };
  static constexpr unsigned short kEntry = 0x8008;

  ContinuousJobs() { cpu.putBlock(sim::makeBlock({sim::BlockType::FC, 5}, pattern(40))); }

  // Starts a job of the given kind and returns the number the CPU gave it, which poll() and the
  // call that ends the job need.
  unsigned short start(Kind kind) {
    unsigned short job = 0;
    TAufrufUmgebungStruct environment{.noEnvironment = 1};
    const Outcome started = kind == BlockStatus
                                ? call(MPI_V2_MPI_EinleitungBausteinstatusKontinuierlich, statements.data(),
                                       statements.count(), Name{"FC5"}, &job, &environment, kEntry)
                                : outcomeOf([&](short* error) {
                                    // Status and control have the same parameters, so only the
                                    // function differs.
                                    return (kind == Status ? MPI_V2_MPI_EinleitungStatusVarKontinuierlich
                                                           : MPI_V2_MPI_EinleitungSteuernVarKontinuierlich)(
                                        id, variables.data(), 2, 0, &job, error, variables.count());
                                  });
    EXPECT_EQ(started, kDone);
    return job;
  }

  // Asks once for the data of a job. Only a control job heeds discard, where 1 makes this its last
  // poll.
  Outcome poll(Kind kind, unsigned short job, int discard = 0) {
    int pending = 0;
    switch (kind) {
      case Status: return call(MPI_V2_MPI_StatusVarKontinuierlichAufrufen, answer.data(), &length, job, &pending);
      case Control:
        return call(MPI_V2_MPI_SteuernVarKontinuierlichAufrufen, answer.data(), &length, job, &pending, discard);
      default:
        return call(MPI_V2_MPI_BausteinstatusKontinuierlichAufrufen, statements.data(), statements.count(), job,
                    kEntry);
    }
  }

  Records<StrukturStatusSteuernVariable> variables{
      {{.code = 0x0101, .address = 20, .valueToWrite = 0x5A, .inControl = 1, .inStatus = 1, .size = 1}}};
  Records<Statement> statements{{{.address = 0x10, .entrySize = 4, .request = 0x8001}}};
  Buffer answer = Buffer(2000);
  short length = 0;
};

// The push names its job in the high byte of its subfunction and sequence number.
TEST_F(ContinuousJobs, APushOfAnotherJobFailsThePollAndCountsOnlyItsAnswer) {
  // Picks out the push, so that the direct answer to the poll passes unchanged and only the job
  // named by the push is wrong.
  const auto push = [](sim::View pdu) { return pdu[1] == 7 && pdu.size() > 16 && pdu[15] == 0x01; };
  for (const Kind kind : {Status, Control, BlockStatus}) {
    SCOPED_TRACE(kind);
    const unsigned short job = start(kind);
    cpu.inject(sim::fault::rewrite([](Buffer& pdu) { pdu.at(16) ^= 0x80; }), push);
    const Counters before = counters();
    EXPECT_EQ(poll(kind, job).result, -14);
    // A poll that succeeds moves both counters by one. Here the answer was good and the push was
    // not, so only the second moves.
    EXPECT_EQ(counters(), before.advancedBy(0, 1));
    ASSERT_EQ(recover(), kDone);
  }
}

// A poll that the adapter turns down never reached the CPU, which owes nothing for it: the next job does not wait.
TEST_F(ContinuousJobs, APollThatTheAdapterTurnsDownOwesNoPush) {
  // The next job bears the same number.
  cpu.with([](sim::State& state) { state.reusesJobNumbers = true; });
  for (const Kind kind : {Status, Control, BlockStatus}) {
    SCOPED_TRACE(kind);
    unsigned short job = start(kind);
    adapter.with([](sim::MpiBus& bus) { bus.jobsToRefuse = 1; });
    EXPECT_EQ(poll(kind, job).errorWord, 503);
    // The job is ended so that the next one can take over its number. A push still thought to be
    // owed for the old job would then be awaited under the new one.
    call(MPI_V2_MPI_AuftragBeenden1, &job);
    job = start(kind);
    // Set to zero here, so that only a wait within the next poll is counted.
    clock.leaps = 0;
    EXPECT_EQ(poll(kind, job), kDone);
    EXPECT_EQ(clock.leaps, 0) << "waited in silence";
    EXPECT_EQ(call(MPI_V2_MPI_AuftragBeenden1, &job), kDone);
  }
}

TEST_F(ContinuousJobs, TheLastPushOfAControlJobIsAcknowledgedWhateverTheAdapterSays) {
  // Neither value is the DLE, 10, with which the adapter otherwise grants a telegram.
  for (const std::uint8_t odd : {std::uint8_t{0x00}, std::uint8_t{0x02}}) {
    SCOPED_TRACE(odd);
    const unsigned short job = start(Control);
    adapter.clearLog();
    const Counters before = counters();
    // Granting the request, and the final acknowledges of its answer and of the push.
    adapter.grantWith(2, odd);
    EXPECT_EQ(poll(Control, job, 1), kDone);
    const auto acknowledge = IsHex("00 0C 14 05 B0 01 ??");
    // The request, the acknowledge of its answer and the acknowledge of the push: the odd bytes
    // cause neither a repetition nor an early end.
    EXPECT_THAT(adapter.telegrams(), ElementsAre(IsHex("00 0C 14 05 F1 ..."), acknowledge, acknowledge));
    EXPECT_EQ(counters(), before.advancedBy(1, 1));
    EXPECT_THAT(adapter.with([](sim::MpiBus& bus) { return bus.objections; }), testing::IsEmpty());
  }
}

class Stopped : public Adapter {
 protected:
  Stopped() {
    cpu.setMode(sim::Mode::Stop);
    // Rack 1 and slot 3 give the last byte of the connect request, 1 * 32 + 3 = 23 hex. It differs
    // from the 02 of an ordinary session, so a reconnect to another CPU would show.
    EXPECT_EQ(connect(2, 1, 3), kDone);
    adapter.clearLog();
  }

  std::ptrdiff_t stationLists() {
    const std::vector<Buffer> telegrams = adapter.telegrams();
    return std::count(telegrams.begin(), telegrams.end(), hex("01 07 02"));
  }
};

TEST_F(Stopped, AMemoryResetComesBackOnTheSameCpu) {
  EXPECT_EQ(call(MPI_V2_MPI_AGUrloeschen), kDone);
  const auto disconnect = IsHex("00 0C 14 05 80");
  const auto leave = IsHex("01 04 02");
  const auto join = IsHex("01 03 ...");
  const auto request = IsHex("00 0D 00 05 E0 04 00 80 00 02 01 06 01 00 00 01 02 02 01 23");
  const auto confirm = IsHex("00 0C 14 05 05 01");
  const auto setup = IsHex("00 0C 14 05 F1 00 32 01 ...");
  const auto acknowledge = IsHex("00 0C 14 05 B0 01 ??");
  // The PC connects afresh, sends the reset, and answers the CPU's disconnect with C0. It then
  // joins the bus just to ask for the station list, and leaves and joins once more before it
  // connects again.
  EXPECT_THAT(adapter.telegrams(),
              ElementsAre(disconnect, leave, join, request, confirm, setup, acknowledge,
                          IsHex("000C1405 F101 3207 ..."), acknowledge, IsHex("00 0C 14 05 C0"), disconnect, leave,
                          join, IsHex("01 07 02"), leave, join, request, confirm, setup, acknowledge));
  EXPECT_THAT(pauses(), ElementsAre(100, 2000, 100, 9000, 100));
}

TEST_F(Stopped, AMemoryResetAnswersADisconnectFromOutsideTheConnectionInKind) {
  constexpr std::size_t kFarewell = 9;
  // This disconnect begins with 00 0D instead of 00 0C. It is answered with 80, where the plain
  // reset sends C0 at the same place.
  adapter.rewriteTelegram(kFarewell, replaceBy("00 0D 05 14 80"));
  EXPECT_EQ(call(MPI_V2_MPI_AGUrloeschen), kDone);
  EXPECT_THAT(adapter.telegrams().at(kFarewell), IsHex("00 0C 14 05 80"));
}

TEST_F(Stopped, AMemoryResetWaitsForTheCpuAndTheBus) {
  constexpr std::size_t kSecondIntroduction = 12;
  // The long pause, 9000 in the plain reset, is 3000 below with this speed.
  connection.Baudrate = 115200;
  adapter.rewriteTelegram(kSecondIntroduction, replaceBy("01 03 20 'E=031A'"));
  // An unreadable list does not count as a sign of the CPU.
  adapter.rewriteTelegram(kSecondIntroduction + 4, replaceBy("10"));
  adapter.with([](sim::MpiBus& bus) { bus.listsWithoutCpu = 4; });
  EXPECT_EQ(call(MPI_V2_MPI_AGUrloeschen), kDone);
  // Four lists come without a usable sign of the CPU, the unreadable one among them, and the fifth
  // names it.
  EXPECT_EQ(stationLists(), 5);
  EXPECT_THAT(pauses(), ElementsAre(100, 2000, 2000, 100, 3000, 100, 100));

  adapter.clearLog();
  adapter.with([](sim::MpiBus& bus) { bus.listsWithoutCpu = 200; });
  EXPECT_EQ(call(MPI_V2_MPI_AGUrloeschen), kDone);
  // The search gives up after 100 lists. The reset still connects and succeeds, because the
  // simulated CPU does answer.
  EXPECT_EQ(stationLists(), 100);
}

TEST_F(Stopped, AMemoryResetReportsAFailedReconnect) {
  constexpr std::size_t kLastConnectAnswer = 16;
  adapter.rewriteFrame(kLastConnectAnswer, flipCheckByte);
  // The reset itself has been carried out by then; -20 reports that the connection could not be
  // set up again.
  EXPECT_EQ(call(MPI_V2_MPI_AGUrloeschen), (Outcome{-20, 0}));
}

TEST_F(Stopped, CopyingToRomOutlastsTimeOutsAndConnectsAnew) {
  cpu.inject(sim::fault::hold());
  // The answer is held through three leaps of the clock. A flag read gives -7 when its answer is
  // held, but this service goes on waiting.
  clock.afterLeap = [&] {
    if (clock.leaps == 3) {
      cpu.release();
    }
  };
  EXPECT_EQ(call(MPI_V2_MPI_RamNachRomUebertragen), kDone);
  EXPECT_EQ(lastConnectRequest().back(), 0x23);
  EXPECT_THAT(cpu.received().back(), IsHex("3207 00 0003 00 0008 0008 000112 04 11 44 01 00 FF09 0004 0132 0004"));
}

}  // namespace
}  // namespace tq4::test
