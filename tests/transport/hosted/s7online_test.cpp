#include <numeric>

#include "api/programs.h"
#include "api/services.h"
#include "harness/counters.h"
#include "harness/job_records.h"
#include "harness/rigs/hosted_rigs.h"
#include "tq4/mpi6.h"

namespace tq4::test {
namespace {

using namespace sim::fault;
using sim::Buffer;
using testing::ElementsAre;

std::string zeros(std::size_t bytes) { return std::string(2 * bytes, '0'); }

// A header from its request number to its data offset, and what follows the driver's notes and connection reference.
std::string header(const std::string& request, const std::string& rest = "0000 0000 0000 02 00 00") {
  return "00000000 50" + request + "5000 A0A1A2A3A4A5A6A7A8A9AAAB 5A" + rest + zeros(35);
}

class S7Online : public testing::Test, protected Connected {
 protected:
  S7Online() : Connected{s7OnlineTransport()} { blocks(); }

  int connect(int rack, int slot, bool routed = false) {
    return outcomeOf([&](short* error) { return MPI_V2_KommunikationZumAGAufbauen(id, 7, error, rack, slot, routed); })
        .result;
  }
  int open() { return SimaticManager_OpenS7online(id, Name{"CP_L2_1:"}, &openError); }

  // Those sent since the last time.
  std::vector<Buffer> blocks() {
    std::vector<Buffer> sent;
    for (const sim::Call& made : driver.calls().takeCalls()) {
      if (!made.data.empty()) {
        sent.push_back(made.data);
      }
    }
    return sent;
  }

  void expectConnectData(const std::string& start) {
    Buffer expected = hex(start);
    expected.resize(126);
    int found = 0;
    for (const Buffer& block : blocks()) {
      if (block[12] == 0x40 && block[13] == 1) {
        EXPECT_EQ(toHex(sim::from(block, 80)), toHex(expected));
        ++found;
      }
    }
    EXPECT_EQ(found, 1);
  }

  sim::S7OnlineDriver& driver = static_cast<S7OnlineRig&>(station.rig()).driver;
  int openError = -1;
};

TEST_F(S7Online, ASessionIsByteExact) {
  EXPECT_EQ(open(), 1);
  EXPECT_EQ(driver.openHandles(), 1U);
  const int alive = MPI_V2_GetKommunikationAlive(id);
  EXPECT_EQ(connect(0, 2), 0);
  EXPECT_EQ(call(MPI_V2_MPI_AGKomprimieren), kDone);
  EXPECT_EQ(MPI_V2_GetKommunikationAlive(id), alive + 11);
  EXPECT_THAT(
      blocks(),
      ElementsAre(
          IsHex("00000000 50 6E00 02 00 000000 40 00 0241 0000 00 0000 5000" + zeros(57)),
          IsHex(header("6F00 02 00 000000 40 01 0241 7E00 00 7E00", "0000 0000 0000 02 00 72") +
                "00 0201000C01000000 07 0000000000 01000201 02" + zeros(106)),
          IsHex(header("6F00 02 00 000000 40 06 0241 1200 00 1200") + "3201 00 0002 00 0008 0000 F000 0001 0002 00F0"),
          IsHex(header("0000 02 00 000000 40 07 0241 1200 00 E001") + "..."),
          IsHex(header("0000 02 00 000000 40 06 0241 1A00 00 1A00") + "3201 00 0003 00 0010 0000 28 ..."),
          IsHex(header("0000 02 00 000000 40 07 0241 1400 00 E001") + "3203 ...")));
}

TEST_F(S7Online, ConnectDataNamesTheCpu) {
  const std::string start = "0201000C01000000 07 0000000000 01000201";
  const auto route = [&](const MPI_DLL_ROUTING_STRUCT& to) {
    MPI_DLL_ROUTING_STRUCT target = to;
    MPI_V2_MPIRoutingStructUebernehmen(id, &target);
    EXPECT_EQ(connect(0, 2, true), 0);
  };
  route({3, 1, 5, "192.168.0.10", 0x0011, 0x0022, 0});
  expectConnectData("01" + start + "23 00 0C 06 0011 0000 0022 04 C0A8000A");
  route({3, 1, 5, "0.0.0.0", 0x0011, 0x0022, 0});
  expectConnectData("01" + start + "23 00 0C 06 0011 0000 0022 04 FF000000");
  route({3, 1, 5, "", 0x1234, 0x5678, 1});
  expectConnectData("01" + start + "23 00 09 06 1234 0000 5678 01 05");

  // A memory reset comes back to the same CPU.
  cpu.setMode(sim::Mode::Stop);
  EXPECT_EQ(call(MPI_V2_MPI_AGUrloeschen), kDone);
  expectConnectData("01" + start + "23 00 09 06 1234 0000 5678 01 05");

  // Nothing of an earlier request shows through.
  EXPECT_EQ(connect(1, 3), 0);
  expectConnectData("00" + start + "23");
  EXPECT_EQ(connect(-1, 3), 0);
  expectConnectData("00" + start);
}

TEST_F(S7Online, AFailedConnectNamesItsStep) {
  for (int step = 1; step <= 6; ++step) {
    open();
    driver.calls().fail(step % 2 != 0 ? "SCP_send" : "SCP_receive", (step + 1) / 2);
    EXPECT_EQ(connect(0, 2), -step);
  }
  open();
  for (const sim::Fault& fault : {setByte(1, 2), setByte(11, 4), cutTo(11)}) {
    cpu.inject(fault);
    EXPECT_EQ(connect(0, 2), -7);
  }
}

TEST_F(S7Online, ABlockShorterThanItsHeaderHoldsNoPdu) {
  cpu.inject(rewriteFrame([](Buffer& block) { block.resize(79); }));
  EXPECT_EQ(call(MPI_V2_MPI_AGKomprimieren).result, -8);
  EXPECT_EQ(call(MPI_V2_MPI_AGKomprimieren), kDone);
}

// A confirmation carries no data: where data are awaited it is passed over.
TEST_F(S7Online, ALateConfirmationIsNeitherAnAnswerNorSentAgain) {
  driver.calls().fail("SCP_receive");
  EXPECT_EQ(call(MPI_V2_MPI_AGKomprimieren), kDone);
  EXPECT_EQ(call(MPI_V2_MPI_Stop), kDone);
  EXPECT_EQ(cpu.received().size(), 2U);
}

// A receive fails by its time-out, and its request stays held: the next PDU that comes, late or the next job's own
// answer, goes to it, ahead of that job's confirmation. Each kind of job is right by its second time.
TEST_F(S7Online, AReceiveThatFailedButStaysHeldShiftsNoLaterJob) {
  Buffer answer(1000);
  short length = 0;
  cpu.write({sim::Area::Flags, 10}, hex("1234"));
  Records<Variable> list{{variable(0x0201, 10, 2)}};
  const auto shows = [&] {
    return MPI_V2_MPI_StatusVarDatenVomAGAuswerten(id, answer.data(), length, list.data(), 0) &&
           list[0].valueRead == 0x1234;
  };
  const auto poll = [&] {
    unsigned short job = 0;
    int pending = -1;
    if (outcomeOf([&](short* error) {
          return MPI_V2_MPI_EinleitungStatusVarKontinuierlich(id, list.data(), 2, 0, &job, error, list.count());
        }) == kDone) {
      for (int time = 0; time < 3 && pending != 0; ++time) {
        call(MPI_V2_MPI_StatusVarKontinuierlichAufrufen, answer.data(), &length, job, &pending);
      }
    }
    const bool right = pending == 0 && shows();
    return call(MPI_V2_MPI_AuftragBeenden1, &job) == kDone && right;
  };
  Records<BStackDatenStruct> entries{std::vector<BStackDatenStruct>(61)};
  const std::pair<const char*, std::function<bool()>> jobs[] = {
      {"compress", [&] { return call(MPI_V2_MPI_AGKomprimieren) == kDone; }},
      {"status single shot",
       [&] {
         return outcomeOf([&](short* error) {
                  return MPI_V2_MPI_AufrufStatusVarSingleShot(id, answer.data(), &length, list.data(), error,
                                                              list.count());
                }) == kDone &&
                shows();
       }},
      {"status poll", poll},
      {"B stack",
       [&] {
         short count = 0;
         stopInside(cpu, 3);
         return call(MPI_V2_MPI_GetBStackDatenVomAG, entries.data(), &count) == kDone && count == 4;
       }},
  };
  // The answer to the receive that failed comes later, or never.
  const std::pair<const char*, sim::Fault> fates[] = {{"late", hold()}, {"lost", drop()}};
  driver.answersAhead = true;
  for (const auto& [name, job] : jobs) {
    for (const auto& [fate, fault] : fates) {
      SCOPED_TRACE(std::string{name} + ", answer " + fate);
      cpu.inject(fault);
      driver.lapsedReceiveError = 0x0302;
      driver.calls().patience = std::chrono::milliseconds{1};
      EXPECT_EQ(call(MPI_V2_MPI_AGKomprimieren).result, -8);
      driver.lapsedReceiveError = 0;
      driver.calls().patience = kPatientTimeout;
      cpu.release();
      job();
      EXPECT_TRUE(job());
      EXPECT_TRUE(job());
      cpu.setMode(sim::Mode::Run);
    }
  }
}

// SIMATIC NET keeps the request of a wait that ended empty; the next PDU is asked for all the same.
TEST_F(S7Online, EveryPduIsAskedForAlsoAfterAWaitThatEndedEmpty) {
  const auto operations = [&] {
    std::vector<int> sent;
    for (const Buffer& block : blocks()) {
      sent.push_back(block[13]);
    }
    return sent;
  };
  station.setTimeout(std::chrono::milliseconds{1});
  cpu.inject(drop());
  EXPECT_EQ(call(MPI_V2_MPI_AGKomprimieren).result, -8);
  station.setTimeout(kPatientTimeout);
  operations();
  for (int time = 0; time < 2; ++time) {
    EXPECT_EQ(call(MPI_V2_MPI_AGKomprimieren), kDone);
    EXPECT_THAT(operations(), ElementsAre(6, 7));
  }
  Buffer list(512);
  EXPECT_EQ(MPI_V2_MPI_ErreichbareTeilnehmer(id, list.data(), nullptr), 0);
  EXPECT_EQ(call(MPI_V2_MPI_Stop), kDone);
}

TEST_F(S7Online, TheStationListTakesFourRequests) {
  Buffer list(512);
  driver.listError = 0x9003;
  EXPECT_EQ(MPI_V2_MPI_ErreichbareTeilnehmer(id, list.data(), nullptr), 0);
  const auto request = [](const std::string& number, const std::string& length, const std::string& service) {
    return IsHex(header(number + "02 01 000000 22 07 0241 1200 00" + length, "0000" + service + "0000 02 00 00") +
                 "...");
  };
  EXPECT_THAT(blocks(), ElementsAre(request("6600", "3C00", "2800"), request("6700", "3C00", "1700"),
                                    request("6800", "3C00", "2800"), request("6900", "8000", "1A00")));
  driver.listError = 0x9004;
  EXPECT_EQ(MPI_V2_MPI_ErreichbareTeilnehmer(id, list.data(), nullptr), -1);
}

TEST_F(S7Online, AnAccessPointIsClosedOnce) {
  EXPECT_EQ(SimaticManager_CloseS7online(id), 1);
  EXPECT_EQ(MPI_V2_MPI_KommunikationAbschliessen(id), 0);
  EXPECT_EQ(call(MPI_V2_MPI_Stop).result, -2);
  EXPECT_THAT(driver.calls().takeCalls(), ElementsAre(testing::Field(&sim::Call::line, "SCP_close 0")));

  EXPECT_EQ(SimaticManager_OpenS7online(id, nullptr, &openError), -1);
  MPI_V2_SimaticManagerDLLFreigeben();
  EXPECT_EQ(open(), -1);
  EXPECT_EQ(openError, 65535);
}

TEST_F(S7Online, TheOpenerLeavesAConnectionOrNothing) {
  int second = 0;
  std::uint16_t error = 0;
  driver.calls().fail("SCP_open");
  EXPECT_FALSE(MPI6_Open_SimaticNet(&second, &error));
  EXPECT_EQ(std::pair(second, +error), std::pair(-1, 509));
  EXPECT_EQ(driver.calls().takeCalls().at(0).line, "SCP_open S7Online");

  std::uint8_t value = 0;
  cpu.write({sim::Area::Flags, 4}, hex("42"));
  EXPECT_TRUE(MPI6_Open_SimaticNet(&second, &error) && MPI6_ConnectToPLC(second, 2, &error) &&
              MPI6_ReadByte(second, 'M', 4, &value, 1, 0, &error) && MPI6_CloseCommunication(second, &error));
  EXPECT_EQ(value, 0x42);
}

// The driver of a real PC would wait for ever.
TEST_F(S7Online, NoPushIsAwaitedWithoutLimitAfterARefusal) {
  StrukturStatusSteuernVariable record{.code = 0x0101, .inControl = 1, .size = 1};
  StrukturStatusSteuernVariable* list = &record;
  Buffer answer(1000);
  short length = 0;
  int pending = 0;
  const auto waits = [&] {
    const std::vector<sim::Call> made = driver.calls().takeCalls();
    return std::count_if(made.begin(), made.end(), [](auto& one) { return one.line == "SCP_receive 0 65535 600"; });
  };

  cpu.inject(refuse(0xD0A1));
  EXPECT_EQ(outcomeOf([&](short* error) {
              return MPI_V2_MPI_AufrufSteuernVarSingleShot(id, answer.data(), &length, &list, error, 1);
            }),
            refusedWith(0xD0A1));
  EXPECT_EQ(waits(), 2);

  // The poll, and the end of the job.
  cpu.inject(refuse(0xD0A1));
  EXPECT_EQ(call(MPI_V2_MPI_SteuernVarKontinuierlichAufrufen, answer.data(), &length, std::uint16_t{9}, &pending, 0),
            refusedWith(0xD0A1));
  EXPECT_EQ(waits(), 4);
  EXPECT_THAT(station.clock.sleeps(), testing::Not(testing::IsEmpty()));
}

// The push that a status job's poll has given up comes well into a block status poll's wait for its own. It is passed
// over, and SIMATIC NET is polled only for what is left of that wait.
TEST_F(S7Online, ATelegramPassedOverDoesNotStartTheWaitAgain) {
  constexpr std::chrono::milliseconds kWait{1000};
  constexpr std::chrono::milliseconds kInto{400};
  constexpr unsigned short kEntry = 0x8008;
  Records<Variable> list{{variable(0x0201, 10, 2)}};
  Records<StrukturBausteinStatus> statements{{{.address = 0x10, .entrySize = 4, .request = 0x8001}}};
  TAufrufUmgebungStruct environment{.noEnvironment = 1};
  cpu.putBlock(sim::makeBlock({sim::BlockType::FC, 5}, pattern(40)));
  MPI_V2_SetBausteinStatusNichtBearbeitetTimeoutMs(id, kWait.count());
  unsigned short status = 0;
  unsigned short block = 0;
  ASSERT_EQ(outcomeOf([&](short* error) {
              return MPI_V2_MPI_EinleitungStatusVarKontinuierlich(id, list.data(), 2, 0, &status, error, list.count());
            }),
            kDone);
  ASSERT_EQ(outcomeOf([&](short* error) {
              return MPI_V2_MPI_EinleitungBausteinstatusKontinuierlich(id, statements.data(), 1, Name{"FC5"}, &block,
                                                                       &environment, kEntry, error);
            }),
            kDone);
  cpu.inject(late(kInto), [](sim::View pdu) { return pdu.size() > 15 && pdu[1] == 0x07 && (pdu[15] & 0xF0) == 0; });
  driver.calls().patience = std::chrono::milliseconds{1};
  Buffer answer(1000);
  short length = 0;
  int pending = 0;
  ASSERT_EQ(call(MPI_V2_MPI_StatusVarKontinuierlichAufrufen, answer.data(), &length, status, &pending), kDone);
  ASSERT_NE(pending, 0);
  driver.calls().patience = kPatientTimeout;

  cpu.holdPushes(true);
  station.clock.clearSleeps();
  blocks();
  EXPECT_EQ(outcomeOf([&](short* error) {
              return MPI_V2_MPI_BausteinstatusKontinuierlichAufrufen(id, statements.data(), 1, block, kEntry, error);
            }),
            refusedWith(506));
  // The poll and its answer, the wait for the push, and the wait on once the status job's push has come.
  std::vector<int> operations;
  for (const Buffer& sent : blocks()) {
    operations.push_back(sent[13]);
  }
  EXPECT_THAT(operations, ElementsAre(6, 7, 7, 7));
  const std::vector<std::chrono::microseconds>& sleeps = station.clock.sleeps();
  EXPECT_LE(std::accumulate(sleeps.begin(), sleeps.end(), std::chrono::microseconds{}), kWait);
  cpu.holdPushes(false);
}

// The host polls on while the CPU has not pushed the data of a cycle yet, also when SIMATIC NET ends the wait for them
// with an error or turns down the request for them. Only a control poll needs its push.
TEST_F(S7Online, APollThatSimaticNetBringsNoPushFindsNothingYet) {
  constexpr int kScpError = 0x0302;
  constexpr unsigned short kEntry = 0x8008;
  Records<StrukturStatusSteuernVariable> list{
      {{.code = 0x0201, .address = 20, .inControl = 1, .inStatus = 1, .size = 2}}};
  Records<StrukturBausteinStatus> statements{{{.address = 0x10, .entrySize = 4, .request = 0x8001}}};
  TAufrufUmgebungStruct environment{.noEnvironment = 1};
  Buffer answer(1000);
  short length = 0;
  int pending = -1;
  unsigned short job = 0;
  cpu.write({sim::Area::Flags, 20}, hex("1234"));
  cpu.putBlock(sim::makeBlock({sim::BlockType::FC, 5}, pattern(40)));
  cpu.with([](sim::State& state) { state.executedStatements = {{0x10, {.accumulator1 = 0x11111111}}}; });

  const auto startVariables = [&](auto function) {
    return outcomeOf([&](short* error) { return function(id, list.data(), 2, 0, &job, error, list.count()); });
  };
  const auto startBlock = [&](bool newForm) {
    return outcomeOf([&](short* error) {
      return newForm ? MPI_V2_MPI_EinleitungBausteinstatusKontinuierlich_Neu(id, statements.data(), 1, Name{"FC5"},
                                                                             &job, &environment, kEntry, error, false)
                     : MPI_V2_MPI_EinleitungBausteinstatusKontinuierlich(id, statements.data(), 1, Name{"FC5"}, &job,
                                                                         &environment, kEntry, error);
    });
  };
  const auto pollBlock = [&](bool newForm) {
    return outcomeOf([&](short* error) {
      return newForm ? MPI_V2_MPI_BausteinstatusKontinuierlichAufrufen_Neu(id, statements.data(), 1, job, kEntry, error,
                                                                           false)
                     : MPI_V2_MPI_BausteinstatusKontinuierlichAufrufen(id, statements.data(), 1, job, kEntry, error);
    });
  };
  const auto blockShows = [&] { return statements[0].valid == 1 && statements[0].accumulator1 == 0x11111111; };
  struct Job {
    const char* name;
    std::function<Outcome()> start;
    std::function<Outcome()> poll;
    Outcome nothingYet;
    std::function<bool()> shows;  // the CPU's data
  };
  const Job jobs[] = {
      {"status", [&] { return startVariables(MPI_V2_MPI_EinleitungStatusVarKontinuierlich); },
       [&] { return call(MPI_V2_MPI_StatusVarKontinuierlichAufrufen, answer.data(), &length, job, &pending); }, kDone,
       [&] {
         return pending == 0 && MPI_V2_MPI_StatusVarDatenVomAGAuswerten(id, answer.data(), length, list.data(), 0) &&
                list[0].valueRead == 0x1234;
       }},
      {"block status", [&] { return startBlock(false); }, [&] { return pollBlock(false); }, refusedWith(506),
       blockShows},
      {"block status, new form", [&] { return startBlock(true); }, [&] { return pollBlock(true); }, refusedWith(506),
       blockShows},
  };
  const std::pair<const char*, std::atomic<int>*> faults[] = {
      {"the wait ends with an error", &driver.emptyReceiveError},
      {"the request is turned down", &driver.idleRequestError}};

  for (const auto& [faultName, fault] : faults) {
    for (const Job& kind : jobs) {
      SCOPED_TRACE(std::string{kind.name} + ": " + faultName);
      ASSERT_EQ(kind.start(), kDone);
      cpu.holdPushes(true);
      *fault = kScpError;
      // The request of the first poll counts; the second only waits for the push that is still due.
      for (const int requests : {1, 0}) {
        const Counters before = countersOf(id);
        EXPECT_EQ(kind.poll(), kind.nothingYet);
        EXPECT_FALSE(kind.shows());
        EXPECT_EQ(countersOf(id), before.advancedBy(requests));
      }
      *fault = 0;
      cpu.holdPushes(false);
      EXPECT_EQ(kind.poll(), kDone);
      EXPECT_TRUE(kind.shows());
      EXPECT_EQ(call(MPI_V2_MPI_AuftragBeenden1, &job), kDone);
    }
  }

  for (const auto& [faultName, fault] : faults) {
    SCOPED_TRACE(std::string{"control: "} + faultName);
    ASSERT_EQ(startVariables(MPI_V2_MPI_EinleitungSteuernVarKontinuierlich), kDone);
    cpu.holdPushes(true);
    *fault = kScpError;
    const Counters before = countersOf(id);
    EXPECT_EQ(call(MPI_V2_MPI_SteuernVarKontinuierlichAufrufen, answer.data(), &length, job, &pending, 0).result, -14);
    EXPECT_EQ(countersOf(id), before.advancedBy(0, 1));
    *fault = 0;
    cpu.holdPushes(false);
    station.reconnect();
  }
}

}  // namespace
}  // namespace tq4::test
