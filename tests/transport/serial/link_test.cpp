// One job over the line, and all that can go wrong with it.
#include <sys/socket.h>
#include <unistd.h>

#include "harness/temp_folder.h"
#include "transport/serial/adapter.h"

namespace tq4::test {
namespace {

using sim::Buffer;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;

TEST_F(Adapter, ASessionIsByteExact) {
  // The fixture is already connected, so the session is ended first. The log is cleared after
  // that, because disconnecting writes to the line as well.
  station.rig().disconnect(id);
  adapter.clearLog();
  cpu.write({sim::Area::Flags, 2}, hex("10"));
  station.rig().connect(id);
  EXPECT_EQ(flag(2), 0x10);
  EXPECT_EQ(MPI_V2_MPI_KommunikationAbschliessen(id), 0);

  // The check bytes of the long telegrams are judged by the simulator.
  const char* const expected[] = {
      // Introduction
      "> 02", "< 10", "> 01 03 02 27 00 9F 01 3C 00 90 01 14 00 00 05 02 00 1F 02 01 01 03 81 10 03 8B", "< 10 02",
      "> 10", "< 01 03 20 'V05.10' 10 03 ??",
      // Connect request
      "> 10 02", "< 10", "> 00 0D 00 05 E0 04 00 80 00 02 01 06 01 00 00 01 02 02 01 02 10 03 79", "< 10 02", "> 10",
      "< 00 0C 05 14 D0 ...",
      // Confirm
      "> 10 02", "< 10", "> 00 0C 14 05 05 01 10 03 0A", "< 10 02", "> 10", "< 00 0C 05 14 05 01 10 03 0A",
      // Setup
      "> 10 02", "< 10", "> 00 0C 14 05 F1 00 3201 00 0002 00 0008 0000 F000 0001 0002 00F0 10 03 ??", "< 10 02",
      "> 10", "< 00 0C 05 14 B0 01 00 10 03 BF", "> 10", "< 02", "> 10", "< 00 0C 05 14 F1 00 3203 ...", "> 10 02",
      "< 10", "> 00 0C 14 05 B0 01 00 10 03 BF", "< 10",
      // Reading MB 2
      "> 02", "< 10", "> 00 0C 14 05 F1 01 3201 00 0000 00 000E 0000 0401 120A 1010 02 0001 0000 83 0000 1010 10 03 ??",
      "< 10 02", "> 10", "< 00 0C 05 14 B0 01 01 10 03 BE", "> 10", "< 02", "> 10",
      "< 00 0C 05 14 F1 01 3203 00 0000 00 0002 0005 0000 0401 FF04 0008 1010 10 03 ??", "> 10 02", "< 10",
      "> 00 0C 14 05 B0 01 01 10 03 BE", "< 10",
      // Disconnect, and leaving the bus
      "> 02", "< 10", "> 00 0C 14 05 80 10 03 8E", "< 10 02", "> 10", "< 00 0C 05 14 C0 10 03 CE", "> 10 02", "< 10",
      "> 01 04 02 10 03 14", "< 10 02", "> 10", "< 01 04 20 10 03 36", "> 10"};
  const std::vector<std::string> transcript = adapter.transcript();
  ASSERT_EQ(transcript.size(), std::size(expected)) << testing::PrintToString(transcript);
  for (std::size_t line = 0; line < transcript.size(); ++line) {
    // Column 0 holds the direction, > for the PC and < for the adapter. It is compared by itself
    // because only the rest of the line is hex.
    EXPECT_EQ(transcript[line][0], expected[line][0]);
    EXPECT_THAT(hex(transcript[line].substr(1)), IsHex(expected[line] + 1)) << line;
  }
}

TEST_F(Adapter, JobsPassEveryCounterWrapWithoutAPause) {
  for (int job = 0; job < 300; ++job) {
    ASSERT_EQ(call(MPI_V2_MPI_AGKomprimieren), kDone) << job;
  }
  EXPECT_THAT(adapter.with([](sim::MpiBus& bus) { return bus.objections; }), IsEmpty());
  // Each job sends two telegrams, its request and its final acknowledge, so index 510 is the
  // request of job 255. Job 0 bears the number 01 and job 254 the number FF; job 255 then bears 01
  // again, because the count passes over 00, which only the setup uses.
  EXPECT_THAT(adapter.telegrams().at(2 * 255), IsHex("00 0C 14 05 F1 01 3201 00 0004 ..."));
  EXPECT_THAT(pauses(), IsEmpty());
}

TEST_F(Adapter, SilenceAtEachStepGivesItsCodeAndRecoveryWorks) {
  std::size_t transmissions = 0;
  for (const int code : {-1, -3, -4, -5, -7, -8, -11, -13}) {
    // In a read the adapter sends eight times: DLE, then DLE and STX (counted apart, though the
    // transcript joins them), the acknowledge, STX, the answer, and two DLEs around the PC's
    // acknowledge. Each round lets one more through. With four let through, for example, the STX
    // that announces the answer is the first to be missing, and the read gives -7.
    adapter.loseOutputAfter(transmissions++);
    EXPECT_EQ(flag(0), code);
    // The line must work again before recover(), which needs the adapter's replies to connect
    // anew.
    adapter.loseOutputAfter(std::nullopt);
    ASSERT_EQ(recover(), kDone) << code;
    EXPECT_EQ(flag(1), 0x22);
  }
}

TEST_F(Adapter, DamagedTelegramsGiveTheirCodesAndRecoveryWorks) {
  constexpr std::size_t kAcknowledge = 0;
  constexpr std::size_t kAnswer = 1;
  // The code tells how far the read came. An acknowledge that is damaged, cut short or wrongly
  // addressed gives -5, and one with a wrong end or number -6. An answer that fails as a frame, by
  // its check byte or by exceeding 259 bytes, gives -8; one that arrives whole but has a wrong
  // number, type or length gives -9.
  const struct {
    std::size_t telegram;
    sim::Rewrite change;
    int code;
    // Whether the change is made to the framed bytes, where the check byte can be reached, or to
    // the telegram inside the frame.
    bool ofFrame = false;
  } cases[] = {
      {kAcknowledge, flipCheckByte, -5, true},
      {kAcknowledge, replaceBy("00 0C 14 05 B0 01 01"), -5},
      {kAcknowledge, replaceBy("00 0C 05"), -5},
      {kAcknowledge, replaceBy("00 0C 05 14 B0 01"), -6},
      {kAcknowledge, flip(6), -6},
      {kAnswer, flipCheckByte, -8, true},
      {kAnswer, [](Buffer& telegram) { telegram.resize(260); }, -8},
      {kAnswer, flip(5), -9},
      {kAnswer, [](Buffer& telegram) { telegram[4] = 0xF0; }, -9},
      {kAnswer, [](Buffer& telegram) { telegram.resize(5); }, -9},
      {kAnswer, [](Buffer& telegram) { telegram.pop_back(); }, -9},
  };
  for (const auto& damage : cases) {
    SCOPED_TRACE(&damage - cases);
    if (damage.ofFrame) {
      adapter.rewriteFrame(damage.telegram, damage.change);
    } else {
      adapter.rewriteTelegram(damage.telegram, damage.change);
    }
    EXPECT_EQ(flag(0), damage.code);
    ASSERT_EQ(recover(), kDone);
    EXPECT_EQ(flag(1), 0x22);
  }
}

TEST_F(Adapter, ARefusedJobIsErrorWord503AndLeavesTheCounters) {
  adapter.with([](sim::MpiBus& bus) { bus.jobsToRefuse = 1; });
  EXPECT_EQ(call(MPI_V2_MPI_Stop), refusedWith(503));
  EXPECT_EQ(call(MPI_V2_MPI_Stop), kDone);
  // A refused job sends its request and nothing more, so entry 1 is already the request of the
  // second Stop. Equal bytes mean that the refusal used up no number.
  EXPECT_EQ(adapter.telegrams().at(0), adapter.telegrams().at(1));
}

TEST_F(Adapter, ARequestThatFitsNoTelegramIsNotSent) {
  Buffer request(600, 0x10);
  unsigned short job = 0;
  for (const short length : {short{10}, short{300}, short{600}}) {
    EXPECT_EQ(call(MPI_V2_MPI_SteuernVariableKontinuierlichEinleiten, request.data(), &job, length), (Outcome{-2, 0}));
  }
  EXPECT_THAT(adapter.transcript(), IsEmpty());
}

TEST_F(Adapter, ALateAnswerIsNotTakenForTheNext) {
  cpu.inject(sim::fault::holdUntilNextRequest());
  EXPECT_EQ(flag(0), -7);
  // The flags hold 11 22 33 44, so a held answer taken by mistake would show here as 11.
  EXPECT_EQ(flag(1), 0x22);
  EXPECT_EQ(flag(2), 0x33);

  // Announced before the next job, it is taken out of that job's way.
  cpu.inject(sim::fault::hold());
  EXPECT_EQ(flag(0), -7);
  cpu.release();
  adapter.settle();
  EXPECT_EQ(flag(1), 0x22);
  EXPECT_EQ(flag(2), 0x33);
}

TEST_F(Adapter, AnAnswerRepeatedForWantOfItsAcknowledgeIsNotTakenForTheNext) {
  Buffer first;
  adapter.rewriteTelegram(1, [&](Buffer& telegram) { first = telegram; });
  // Six transmissions let the answer in but lose the DLE that grants the PC's acknowledge. The
  // read fails with -11 and the acknowledge is never sent, which is why an adapter would repeat
  // the answer.
  adapter.loseOutputAfter(6);
  EXPECT_EQ(flag(0), -11);
  adapter.loseOutputAfter(std::nullopt);

  // The old answer takes the place of the new one. It is passed over and the read runs into its
  // timeout, whereas a number that fits no recent job would give -9.
  adapter.rewriteTelegram(1, [&](Buffer& telegram) { telegram = first; });
  EXPECT_EQ(flag(1), -7);
}

TEST_F(Adapter, ABrokenPortIsNotDataThatIsStillDue) {
  Buffer buffer(1000);
  unsigned short job = 0x0201;
  short length = 0;
  const auto poll = [&] {
    return call(MPI_V2_MPI_StatusVariableKontinuierlichAbfragen, buffer.data(), buffer.data(), &job, short{58}, &length,
                1);
  };
  EXPECT_EQ(poll(), refusedWith(507));

  // With the far end shut for writing, reads meet the end of the stream at once instead of
  // silence. The poll must report that as -14, not as the 507 of data that has not come yet.
  int ends[2];
  ASSERT_EQ(::socketpair(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK, 0, ends), 0);
  ::shutdown(ends[1], SHUT_WR);
  // From here on the instance uses ends[0] as its port. The test itself closes only ends[1].
  MPI_V2_SetClasshandleComID(id, reinterpret_cast<void*>(std::intptr_t{ends[0]}));
  station.setTimeout(kShortTimeout);
  EXPECT_EQ(poll(), (Outcome{-14, 0}));
  EXPECT_EQ(MPI_V2_MPI_SchnittstelleSchliessen(id), 0);
  EXPECT_FALSE(adapter.terminal().isTaken());
  ::close(ends[1]);
}

TEST_F(Adapter, TheTraceHidesAPasswordAndItsCheckByte) {
  TempFolder folder;
  folder.enter();
  ASSERT_TRUE(MPI_V2_TraceFileOeffnen(id));
  Buffer password = hex("A1 10 A3 A4 A5 A6 A7 A8");
  int accepted = 0;
  const unsigned short alive = MPI_V2_GetKommunikationAlive(id);
  call(MPI_V2_MPI_PasswortUebergeben, password.data(), &accepted);
  EXPECT_EQ(MPI_V2_GetKommunikationAlive(id) - alive, 6);
  adapter.loseOutputAfter(0);
  flag(0);
  MPI_V2_TraceFileSchliessen(id);

  const std::string trace = folder.readText("TRACE_S7_" + std::to_string(id) + ".TXT");
  EXPECT_THAT(trace, HasSubstr("RS232  COM: 1  AG: 2  PG: 0\n"));
  // The second password byte is 10 and is doubled on the line, so nine bytes are masked for eight:
  // four before the line break and five after it. The check byte is masked too, since the XOR over
  // the frame would give away something of the password.
  EXPECT_THAT(trace, testing::ContainsRegex(R"(FF  09  00  08  (\*\*  ){4}.{9} PC: (\*\*  ){5}10  03  \*\*  )"));
  EXPECT_THAT(trace, HasSubstr("PC: 02  \nTimeOutRead\n"));
  EXPECT_THAT(adapter.telegrams().front(), IsHex(std::string(56, '?') + "A1 10 A3 A4 A5 A6 A7 A8"));
}

}  // namespace
}  // namespace tq4::test
