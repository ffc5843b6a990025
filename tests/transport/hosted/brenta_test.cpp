#include "api/programs.h"
#include "api/services.h"
#include "harness/rigs/hosted_rigs.h"
#include "harness/sdb0.h"

namespace tq4::test {
namespace {

using namespace sim::fault;
using sim::Area;
using sim::Buffer;
using testing::ElementsAre;
using testing::IsEmpty;
using testing::StartsWith;

class Brenta : public testing::Test, protected Connected {
 protected:
  // The tests begin without a server connection. The next handle is 14.
  Brenta() : Connected{brentaTransport()} {
    MPI_V2_MPI_KommunikationAbschliessen(id);
    calls();
  }

  static int introduce(int connection) {
    return outcomeOf([&](short* error) { return MPI_V2_EinleitungsSequenz(connection, 63, 1, error); }).result;
  }
  static int connect(int connection) {
    return outcomeOf([&](short* error) { return MPI_V2_KELVANO_KommunikationZumAGAufbauen(connection, 5, error); })
        .result;
  }

  std::vector<std::string> calls() {
    std::vector<std::string> lines;
    for (const sim::Call& made : server.calls().takeCalls()) {
      lines.push_back(made.line);
    }
    return lines;
  }

  sim::BrentaServer& server = static_cast<BrentaRig&>(station.rig()).server;
  const std::string number = std::to_string(id);
};

TEST_F(Brenta, ASerialSessionMakesExactlyTheseCalls) {
  bool shared = true;
  EXPECT_EQ(MPI_V2_MPI_SchnittstelleOeffnen(id, 3, 38400, &shared), 0);
  short error = 0;
  EXPECT_EQ(MPI_V2_MPI_AktionszaehlerRuecksetzen(id, &error, -1, -1, false), 0);
  EXPECT_EQ(introduce(id), 0);
  EXPECT_EQ(connect(id), 0);
  EXPECT_THAT(cpu.received(), ElementsAre(IsHex("3201 00 0002 00 0008 0000 F000 0001 0002 00F0")));
  call(MPI_V2_MPI_RamNachRomUebertragen);
  EXPECT_EQ(MPI_V2_MPI_MPISchnittstelleSchliessen(id), 0);
  EXPECT_EQ(MPI_V2_MPI_MPISchnittstelleSchliessen(id), 0);
  EXPECT_EQ(MPI_V2_MPI_KommunikationAbschliessen(id), 0);
  EXPECT_EQ(MPI_V2_MPI_KommunikationAbschliessen(id), 0);
  EXPECT_THAT(calls(),
              ElementsAre("BRNServerOpen ZRT-MPI-Client",
                          "BRNMpiOverComPortCreateAdapterEx 14 MPI-Netz-" + number + " leer COM3 38400 187500 1 63",
                          "BRNMpiOverComPortCreateLine 14 15 Line-" + number + " 5", "BRNNegotiatePDUSize 14 15 16 0",
                          "BRNConnectLine 14 15 16", "BRNSend 14 15 16", "BRNReceive 14 15 16 1000 300",
                          "BRNSend 14 15 16", "BRNReceive 14 15 16 20000 300", "BRNDisConnect 14 15 16",
                          "BRNDeleteAdapter 14 15", "BRNServerClose"));
}

TEST_F(Brenta, ConnectionsOfBothKindsShareTheServerAndTheLastClosesIt) {
  int overTcp = -1;
  MPI_V2_NeueInstanzAnlegen(&overTcp, TQ4_BRENTA_RFC1006);
  MPI_V2_SetIPAdresseBrentaRFC1006(overTcp, Name{"127.0.0.9"});
  MPI_V2_SetSlotNummerBrentaRFC1006(overTcp, 3);
  EXPECT_EQ(introduce(overTcp), 0);
  EXPECT_EQ(connect(overTcp), 0);
  EXPECT_EQ(introduce(id), 0);
  const std::string other = std::to_string(overTcp);
  EXPECT_THAT(calls(), ElementsAre("BRNServerOpen ZRT-RFC1006-Client-2000",
                                   "BRNISOonTCPCreateAdapter 14 RFC1006-Netz-" + other + " leer 192.168.0.1",
                                   "BRNISOonTCPConnect 14 15 Line-" + other + " 127.0.0.9 3",
                                   "BRNNegotiatePDUSize 14 15 16 0", "BRNSend 14 15 16", "BRNReceive 14 15 16 1000 300",
                                   StartsWith("BRNMpiOverComPortCreateAdapterEx 14 ")));

  unsigned char address = 0;
  EXPECT_EQ(outcomeOf([&](short* error) { return MPI_V2_MPI_Stop(overTcp, error); }), kNotOffered);
  EXPECT_EQ(MPI_V2_MPI_MPISchnittstelleSchliessen(overTcp), kNotOffered.result);
  EXPECT_EQ(MPI_V2_MPI_GetDirektAngeschlosseneCPU(overTcp, &address), kNotOffered.result);

  MPI_V2_MPI_KommunikationAbschliessen(overTcp);
  MPI_V2_InstanzLoeschen(overTcp);
  EXPECT_THAT(calls(), ElementsAre("BRNDisConnect 14 15 16", "BRNDeleteAdapter 14 15"));
  EXPECT_EQ(MPI_V2_MPI_GetDirektAngeschlosseneCPU(id, &address), 0);
  EXPECT_EQ(address, 2);
  MPI_V2_MPI_KommunikationAbschliessen(id);
  EXPECT_THAT(calls(), ElementsAre("BRNGetPlcList 14 17", "BRNDeleteAdapter 14 17", "BRNServerClose"));
}

TEST_F(Brenta, AFailedConnectNamesItsStepAndLeaksNothing) {
  EXPECT_EQ(connect(id), 0x225);
  EXPECT_THAT(calls(), IsEmpty());

  const std::pair<const char*, int> failures[] = {{"BRNServerOpen", 0x223},
                                                  {"BRNMpiOverComPortCreateAdapterEx", 0x224},
                                                  {"BRNMpiOverComPortCreateLine", 0x225},
                                                  {"BRNNegotiatePDUSize", 0x22A},
                                                  {"BRNConnectLine", 0x229},
                                                  {"BRNSend", 0x22B},
                                                  {"BRNReceive", 0x22B}};
  for (const auto& [entryPoint, code] : failures) {
    server.calls().fail(entryPoint);
    const int introduced = introduce(id);
    EXPECT_EQ(introduced != 0 ? introduced : connect(id), code) << entryPoint;
    MPI_V2_MPI_KommunikationAbschliessen(id);
    EXPECT_EQ(server.openHandles(), 0U) << entryPoint;
  }
}

TEST_F(Brenta, AConnectionHasOneAdapterAndOneLine) {
  for (int time = 0; time < 2; ++time) {
    EXPECT_EQ(introduce(id), 0);
    EXPECT_EQ(connect(id), 0);
    EXPECT_EQ(connect(id), 0x225);
    EXPECT_EQ(server.openHandles(), 3U);
  }
  server.calls().fail("BRNDisConnect");
  EXPECT_EQ(MPI_V2_MPI_MPISchnittstelleSchliessen(id), 0x227);
  EXPECT_EQ(connect(id), 0);
}

TEST_F(Brenta, TheStationListIsTriedTwice) {
  Buffer list(512);
  introduce(id);
  server.calls().fail("BRNGetPlcList");
  EXPECT_EQ(MPI_V2_MPI_ErreichbareTeilnehmer(id, list.data(), nullptr), 0);
  EXPECT_THAT(station.clock.sleeps(), ElementsAre(std::chrono::seconds{2}));

  server.calls().fail("BRNGetPlcList");
  server.calls().fail("BRNGetPlcList", 1);
  EXPECT_EQ(MPI_V2_MPI_ErreichbareTeilnehmer(id, list.data(), nullptr), 0x226);
}

TEST_F(Brenta, FollowsTheCpuOnlyWhenSdb0MovesIt) {
  ASSERT_EQ(introduce(id), 0);
  ASSERT_EQ(connect(id), 0);
  const auto download = [&](std::uint8_t address) {
    calls();
    return call(MPI_V2_MPI_BausteinInAGUebertragen, sdb0For(address).data(), Name{"SDB0"});
  };
  EXPECT_EQ(download(5), kDone);
  EXPECT_THAT(calls(), testing::Each(testing::AnyOf(StartsWith("BRNSend"), StartsWith("BRNReceive"))));

  station.clock.clearSleeps();
  EXPECT_EQ(download(7), kDone);
  EXPECT_THAT(station.clock.sleeps(), ElementsAre(std::chrono::milliseconds{2000}));
  EXPECT_THAT(calls(), testing::IsSupersetOf({testing::EndsWith(" 187500 1 15"), testing::EndsWith(number + " 7")}));

  server.calls().fail("BRNConnectLine");
  EXPECT_EQ(download(8), (Outcome{-301, 0}));
}

// Whatever the line brings first is the stack or its refusal; only the pushes behind it are checked.
TEST_F(Brenta, TakesTheFirstAnswerToABlockStackRequestAsItComes) {
  ASSERT_EQ(introduce(id), 0);
  ASSERT_EQ(connect(id), 0);
  cpu.with([](sim::State& state) {
    state.changeMode(sim::Mode::Stop);
    state.stack.assign(30, {.block = {sim::BlockType::FC, 7}, .address = 0x20});
  });
  Buffer answer(1000);
  short length = 0;
  const auto read = [&] { return call(MPI_V2_MPI_BStackDatenAbrufen, answer.data(), &length); };
  const auto records = [&] { return sim::copyOf(sim::from(sim::slice(answer, 0, length), 24)); };
  ASSERT_EQ(read(), kDone);
  const Buffer expected = records();

  const std::pair<std::size_t, std::uint8_t> changes[] = {{1, 0x03}, {10, 0x77}, {15, 0x44}, {16, 0x09}};
  for (const auto& [offset, value] : changes) {
    cpu.inject(setByte(offset, value));
    ASSERT_EQ(read(), kDone) << offset;
    EXPECT_EQ(answer[offset], value);
    EXPECT_EQ(toHex(records()), toHex(expected));
  }
  cpu.inject(setByte(16, 0x09), 1);
  EXPECT_EQ(read().result, -10);
  cpu.inject(cutTo(25));
  EXPECT_EQ(read().result, -5);
  EXPECT_EQ(read(), kDone);
}

// A slow CPU's pushes come late, in their order, and the library reports the wait that missed one as a failure. That
// push is still owed, and the next poll does not take it, whether the job goes on or is ended and a new one gets its
// number.
TEST_F(Brenta, APushMissedByAFailedWaitIsNoLaterPollsValue) {
  ASSERT_EQ(introduce(id), 0);
  ASSERT_EQ(connect(id), 0);
  cpu.with([](sim::State& state) { state.reusesJobNumbers = true; });
  Records<Variable> list{{variable(0x0201, 10, 2)}};
  unsigned short job = 0;
  const auto start = [&] {
    return outcomeOf([&](short* error) {
      return MPI_V2_MPI_EinleitungStatusVarKontinuierlich(id, list.data(), 2, 0, &job, error, list.count());
    });
  };
  Buffer answer(1000);
  short length = 0;
  int pending = -1;
  const auto poll = [&] {
    return call(MPI_V2_MPI_StatusVarKontinuierlichAufrufen, answer.data(), &length, job, &pending) == kDone &&
           pending == 0;
  };
  const auto isPush = [](sim::View pdu) { return pdu.size() > 15 && pdu[1] == 0x07 && (pdu[15] & 0xF0) == 0; };
  for (const bool startedAgain : {false, true}) {
    SCOPED_TRACE(startedAgain ? "ended and started again" : "polled again");
    cpu.write({Area::Flags, 10}, hex("1111"));
    ASSERT_EQ(start(), kDone);
    for (int push = 0; push < 2; ++push) {
      cpu.inject(late(std::chrono::milliseconds{300}), isPush);
    }
    // The first receive brings the poll's answer, the second would bring the push.
    server.calls().fail("BRNReceive", 1);
    EXPECT_FALSE(poll());
    cpu.write({Area::Flags, 10}, hex("3333"));
    if (startedAgain) {
      EXPECT_EQ(call(MPI_V2_MPI_AuftragBeenden1, &job), kDone);
      ASSERT_EQ(start(), kDone);
    }
    bool pushed = false;
    for (int time = 0; time < 3 && !pushed; ++time) {
      pushed = poll();
    }
    ASSERT_TRUE(pushed);
    MPI_V2_MPI_StatusVarDatenVomAGAuswerten(id, answer.data(), length, list.data(), 0);
    EXPECT_EQ(list[0].valueRead, 0x3333U);
    EXPECT_EQ(call(MPI_V2_MPI_AuftragBeenden1, &job), kDone);
    EXPECT_EQ(cpu.armedFaults(), 0U);
  }
}

// The line brings a stack's last part twice. The copy is no later stack's first answer, and every stack after it is its
// own.
TEST_F(Brenta, ALastStackPartThatComesTwiceAnswersNoLaterStack) {
  ASSERT_EQ(introduce(id), 0);
  ASSERT_EQ(connect(id), 0);
  Buffer answer(1000);
  short length = 0;
  // A stack of that many calls of FC `depth`, in several parts.
  const auto read = [&](std::uint16_t depth) -> std::optional<std::string> {
    cpu.with([&](sim::State& state) {
      state.changeMode(sim::Mode::Stop);
      state.stack.assign(depth, {.block = {sim::BlockType::FC, depth}, .address = 0x20});
    });
    if (call(MPI_V2_MPI_BStackDatenAbrufen, answer.data(), &length) != kDone) {
      return std::nullopt;
    }
    return toHex(sim::from(sim::slice(answer, 0, length), 24));
  };
  const std::optional<std::string> deep = read(30);
  const std::optional<std::string> shallower = read(28);
  ASSERT_TRUE(deep && shallower);

  cpu.inject(repeat(), [](sim::View pdu) { return pdu.size() > 19 && pdu[1] == 0x07 && pdu[19] == 0; });
  EXPECT_EQ(read(30), deep);
  for (int time = 0; time < 2; ++time) {
    EXPECT_EQ(read(28), shallower) << time;
    EXPECT_EQ(read(30), deep) << time;
  }
  EXPECT_EQ(cpu.armedFaults(), 0U);
}

// The push of another job, which comes well into a single shot's wait for its own, is passed over, and the wait goes on
// only for what is left of its second.
TEST_F(Brenta, ATelegramPassedOverDoesNotStartTheWaitAgain) {
  ASSERT_EQ(introduce(id), 0);
  ASSERT_EQ(connect(id), 0);
  constexpr int kInto = 200;
  sim::Fault anotherJobs = late(std::chrono::milliseconds{kInto});
  anotherJobs.rewritePdu = [](Buffer& pdu) { pdu.at(17) ^= 0x40; };
  cpu.inject(anotherJobs, [](sim::View pdu) { return pdu.size() > 15 && pdu[1] == 0x07 && (pdu[15] & 0xF0) == 0; });
  // So that the rest of the wait takes no second of real time.
  server.calls().patience = std::chrono::milliseconds{kInto * 3 / 2};
  Records<Variable> list{{variable(0x0201, 10, 2)}};
  Buffer answer(1000);
  short length = 0;
  calls();
  EXPECT_NE(outcomeOf([&](short* error) {
              return MPI_V2_MPI_AufrufStatusVarSingleShot(id, answer.data(), &length, list.data(), error, list.count());
            }),
            kDone);
  const std::vector<std::string> made = calls();
  const std::string receive = "BRNReceive 14 15 16 ";
  ASSERT_THAT(made, ElementsAre("BRNSend 14 15 16", receive + "1000 300", receive + "1000 300", StartsWith(receive)));
  EXPECT_LE(std::stoi(made.back().substr(receive.size())), 1000 - kInto / 2) << made.back();
}

TEST_F(Brenta, WaitsLongerForTheStartOfAProgramDownload) {
  ASSERT_EQ(introduce(id), 0);
  ASSERT_EQ(connect(id), 0);
  calls();
  EXPECT_EQ(call(MPI_V2_MPI_BausteineInEEPROMSenden, pattern(10).data(), 10), kDone);
  EXPECT_THAT(calls(), ElementsAre("BRNSend 14 15 16", "BRNReceive 14 15 16 3000 300", "BRNReceive 14 15 16 2000 300",
                                   "BRNSend 14 15 16", "BRNReceive 14 15 16 1000 300", "BRNSend 14 15 16"));
}

}  // namespace
}  // namespace tq4::test
