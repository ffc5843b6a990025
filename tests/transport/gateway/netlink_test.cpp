#include <algorithm>

#include "api/download_forms.h"
#include "core/instances.h"
#include "transport/gateway/behind_gateway.h"
#include "transport/gateway/netlink/messages.h"

namespace tq4::test {
namespace {

using namespace std::chrono_literals;
using namespace sim::fault;
using sim::Buffer;
using testing::ElementsAre;

bool isAcknowledge(const Buffer& message) { return message[0] == 0; }

void twice(Buffer& message) {
  const Buffer copy = message;
  message.insert(message.end(), copy.begin(), copy.end());
}

class NetLink : public testing::Test, protected BehindGateway {
 protected:
  NetLink() : BehindGateway{netLinkTransport()} {}

  // What the host has sent since the last call: a dot for each acknowledge message, J for a job, F for a final
  // acknowledge, C for the connect request, D for a disconnect, ( and ) for opening and closing a SAP.
  std::string sent() {
    const std::map<int, char> letters{{0xF1, 'J'}, {0xB0, 'F'}, {0xE0, 'C'}, {0x80, 'D'}, {0x97, '('}, {0x9A, ')'}};
    std::string text;
    for (const Buffer& message : gateway.messages()) {
      const auto letter = letters.find(message[6] == 0x82 ? message[13] : message[6]);
      text += isAcknowledge(message) ? '.' : letter != letters.end() ? letter->second : '?';
    }
    forget();
    return text;
  }

  Outcome szl(unsigned short list, unsigned short& followUpWord, bool followUp) {
    short length = 0;
    return outcomeOf([&](short* error) {
      return MPI_V2_MPI_InfoUeberAGAbfragen(id, Buffer(1000).data(), list, 0, &length, error, &followUpWord, followUp);
    });
  }
};

auto IsAck(int count) { return IsHex("00FF 00" + toHex(Buffer{static_cast<std::uint8_t>(count)}) + "FF000000"); }

TEST_F(NetLink, ASessionIsByteExact) {
  reopen();
  EXPECT_EQ(introduce(), kDone);
  EXPECT_EQ(connect(), kDone);
  EXPECT_EQ(flag(0), 0x11);
  EXPECT_EQ(MPI_V2_MPI_KommunikationAbschliessen(id), 0);
  EXPECT_THAT(
      gateway.messages(),
      ElementsAre(
          IsAck(0), IsHex("07FF 06 01 0000 9700 14 FF F0F0F0F0"),                                          //
          IsAck(1), IsHex("07FF 11 02 0000 8200 14 00 02 01 0C E004 0080 0002 0002 0100 0102"), IsAck(2),  //
          IsAck(3), IsHex("07FF 07 03 0000 8200 14 12 02 00 02 0501"), IsAck(4),                           //
          IsAck(5), IsHex("07FF 19 04 0000 8200 14 12 02 00 14 F100 3201 00 0002 00 0008 0000 F000 0001 0002 00F0"),
          IsAck(6), IsAck(7), IsAck(8), IsHex("07FF 08 05 0000 8200 14 12 02 00 03 B00100"), IsAck(9),  //
          IsAck(10),
          IsHex("07FF 1F 06 0000 8200 14 12 02 00 1A F101 3201 00 0000 00 000E 0000 0401 120A 1002 0001 0000 83000000"),
          IsAck(11), IsAck(12), IsAck(13), IsHex("07FF 08 07 0000 8200 14 12 02 00 03 B00101"),  //
          IsAck(14), IsHex("07FF 06 08 0000 8200 14 12 02 00 01 80"), IsAck(15),                 //
          IsAck(16), IsHex("07FF 01 09 0000 9A00 14")));
  EXPECT_EQ(gateway.tcp().openConnections(), 0U);
}

TEST_F(NetLink, AcknowledgesStandWhereTheGatewayExpectsThem) {
  cpu.setSzl(0x0011, 0, sim::Szl{100, pattern(300)});
  unsigned short word = 0;
  forget();
  EXPECT_EQ(szl(0x0011, word, false), kDone);
  EXPECT_EQ(sent(), ".J...F.");
  EXPECT_EQ(szl(0x0011, word, true), kDone);
  EXPECT_EQ(sent(), "J...F.");
  EXPECT_EQ(szl(0x0F77, word, false), (Outcome{-5, 0xD401}));
  EXPECT_EQ(sent(), ".J..");
  gateway.with([](Knobs& knobs) { knobs.refusedJobs = 1; });
  EXPECT_EQ(szl(0x0011, word, false), refusedWith(503));
  EXPECT_EQ(sent(), ".J..");

  Buffer answer(1000);
  call(MPI_V2_MPI_BausteinDatenImAGAbfragen, answer.data(), hex("'0A00001'").data(), hex("0A 0001").data(),
       Buffer(6).data(), Buffer(6).data(), &word, &word, &word, &word);
  EXPECT_EQ(sent(), ".J..F");

  EXPECT_EQ(statusOfFlag(answer), kDone);
  EXPECT_EQ(sent(), ".J...F..F");

  EXPECT_EQ(MPI_V2_MPI_ErreichbareTeilnehmer(id, Buffer(512).data(), nullptr), 0);
  EXPECT_THAT(gateway.messages(),
              ElementsAre(IsHex("00FF ..."), IsHex("07FF 08 ?? 0000 9600 00000000 03 000A01"), IsHex("00FF ...")));
}

TEST_F(NetLink, APollAcknowledgesOnlyWhatHasCome) {
  const unsigned short job = startControl();
  const auto poll = [&](bool held, bool discard) {
    forget();
    cpu.holdPushes(held);
    station.setTimeout(held ? kShortTimeout : kPatientTimeout);
    EXPECT_EQ(pollControl(job, discard), kDone);
    return sent();
  };
  EXPECT_EQ(poll(true, false), ".J...F.");
  EXPECT_EQ(poll(false, false), ".F");
  EXPECT_EQ(poll(false, false), ".J...F..F");
  EXPECT_EQ(poll(true, true), ".J...F.");

  // The push that nobody wanted comes late, and the CPU waits for its acknowledge.
  cpu.holdPushes(false);
  station.setTimeout(kPatientTimeout);
  forget();
  EXPECT_EQ(flag(1), 0x22);
  EXPECT_EQ(sent(), ".J..F..F");
}

TEST_F(NetLink, EveryCounterWraps) {
  forget();
  for (int job = 0; job < 300; ++job) {
    ASSERT_EQ(call(MPI_V2_MPI_UhrzeitAuslesen, Buffer(8).data()), kDone) << job;
  }
  // Where the connect has left them.
  int count = 10;
  int number = 6;
  int sequence = 1;
  int reference = 3;
  for (const Buffer& message : gateway.messages()) {
    if (isAcknowledge(message)) {
      ASSERT_EQ(sim::wordAt(message, 2), count);
      count = (count + 1) % 255;
      continue;
    }
    ASSERT_EQ(message[3], number);
    number = number % 254 + 1;
    if (message[13] == 0xB0) {
      ASSERT_EQ(message[15], sequence);
      sequence = sequence % 255 + 1;
      reference = reference == 255 ? 2 : reference + 1;
    } else {
      ASSERT_EQ(sim::wordAt(message, 13), 0xF100 + sequence);
      ASSERT_EQ(sim::wordAt(message, 18), reference);
    }
  }
  EXPECT_EQ(sequence, 46);
}

TEST_F(NetLink, WalksToAFreeSapAndKeepsIt) {
  gateway.with([](Knobs& knobs) { knobs.busySaps = {20, 21, 32, 33, 40}; });
  reopen();
  EXPECT_EQ(connect(), kDone);
  EXPECT_THAT(sent(), testing::StartsWith(".(.(.(.C."));
  reopen();
  EXPECT_EQ(connect(), kDone);
  EXPECT_THAT(gateway.messages().at(1), IsHex("07FF 06 01 0000 9700 16 ..."));

  for (const auto& [sap, tries] : {std::pair{32, ".(.("}, std::pair{40, ".("}}) {
    reopen();
    MPI_V2_SetNetLink_SSAP(id, static_cast<unsigned char>(sap));
    EXPECT_EQ(connect().result, -100);
    EXPECT_EQ(sent(), tries);
  }
}

TEST_F(NetLink, AFailedConnectNamesItsStepAndGivesARefusedSapBack) {
  const sim::Rewrite refusal = [](Buffer& message) { message = hex("FF07 08 00 0000 0000 14 00 02 000000 01 80"); };
  const std::tuple<std::size_t, sim::Rewrite, int, const char*> cases[]{
      {0, setting(8, 21), -3, ".(.D.D..)"}, {1, setting(10, 3), -4, ".(.C"},
      {2, refusal, -4, ".(.C..D.D..)"},     {3, setting(9, 0), -10, ".(.C..?"},
      {4, setting(10, 3), -12, ".(.C..?."}, {7, setting(29, 0xF1), -15, ".(.C..?..J.."}};
  for (const auto& [message, change, result, messages] : cases) {
    reopen();
    gateway.rewriteMessage(message, change);
    EXPECT_EQ(connect().result, result);
    EXPECT_EQ(sent(), messages);
  }
}

TEST_F(NetLink, AFailedJobNamesItsStepAndTheNextOneWorks) {
  // A job brings the confirmation, the short acknowledge, the answer and one more confirmation.
  const std::tuple<std::size_t, sim::Rewrite, int> cases[]{
      {0, setting(10, 3), -1},    {0, swallow, -1},           {1, setting(17, 0x77), -3}, {2, setting(9, 0x77), -5},
      {2, setting(14, 0xFF), -5}, {2, setting(16, 0x77), -6}, {2, setting(15, 0xF0), -6}, {3, setting(9, 0), -9}};
  for (const auto& [message, change, result] : cases) {
    station.setTimeout(kShortTimeout);
    gateway.rewriteMessage(message, change);
    EXPECT_EQ(flag(0), result);
    station.setTimeout(kPatientTimeout);
    EXPECT_EQ(flag(1), 0x22) << result;
  }

  gateway.rewriteMessage(2, setting(15, 0xF0));
  EXPECT_EQ(call(MPI_V2_MPI_UhrzeitAuslesen, Buffer(8).data()).result, -5);
  gateway.with([](Knobs& knobs) { knobs.refusedJobs = 1; });
  EXPECT_EQ(flag(0), -503);
  EXPECT_EQ(flag(2), 0x33);
}

TEST_F(NetLink, AnAnswerThatTheCpuRepeatsIsNotTakenForTheNext) {
  gateway.with([](Knobs& knobs) {
    knobs.tamper = [seen = 0, first = Buffer{}](Buffer& message) mutable {
      if (seen == 2) {
        first = message;
        message[16] = 0x77;
      } else if (seen == 5) {
        message.insert(message.begin(), first.begin(), first.end());
      }
      ++seen;
    };
  });
  EXPECT_EQ(flag(0), -6);
  EXPECT_EQ(flag(1), 0x22);
}

// A CPU that has stopped in calls deep enough for its block stack to take several answers. A CPU that does not wait for
// the acknowledge of its last telegram may send the next part while the host still waits for the gateway's
// confirmation of its own, or may send all parts at once.
class NetLinkBlockStack : public NetLink {
 protected:
  using Pace = Knobs::Pace;

  struct Timing {
    Pace pace;
    bool aheadOfConfirmation;
  };
  static constexpr Timing kTimings[]{{Pace::AfterItsAcknowledge, false},
                                     {Pace::AfterItsAcknowledge, true},
                                     {Pace::AfterAnyAcknowledge, false},
                                     {Pace::AfterAnyAcknowledge, true},
                                     {Pace::AtOnce, false}};

  // Small PDUs, so that six parts still fit the host's buffer.
  NetLinkBlockStack() {
    cpu.with([](sim::State& state) {
      state.maxPduSize = 120;
      state.changeMode(sim::Mode::Stop);
    });
    station.reconnect();
  }

  void deepen(std::size_t calls) {
    cpu.with([calls](sim::State& state) {
      state.stack.assign(calls, {.block = {sim::BlockType::FC, 7}, .address = 0x20});
    });
  }

  void pace(Timing timing) {
    gateway.with([timing](Knobs& knobs) {
      knobs.pace = timing.pace;
      knobs.aheadOfConfirmation = timing.aheadOfConfirmation;
    });
  }

  // The outcome, and the data length and the data behind the telegram's number and the PDU's head.
  std::pair<Outcome, Buffer> blockStack() {
    Buffer answer(1000);
    short length = 0;
    const Outcome outcome = call(MPI_V2_MPI_BStackDatenAbrufen, answer.data(), &length);
    return {outcome, outcome == kDone ? sim::copyOf(sim::from(sim::slice(answer, 0, length), 26)) : Buffer{}};
  }

  // A status job whose push goes out twice, as if for one more cycle, and which the host has polled once.
  unsigned short pollAJobThatPushesTwice() {
    StrukturStatusSteuernVariable record{.code = 0x0101, .inStatus = 1, .size = 1};
    StrukturStatusSteuernVariable* list = &record;
    unsigned short job = 0;
    EXPECT_EQ(outcomeOf([&](short* error) {
                return MPI_V2_MPI_EinleitungStatusVarKontinuierlich(id, &list, 2, 0, &job, error, 1);
              }),
              kDone);
    cpu.inject(sim::fault::repeat(),
               [job](sim::View pdu) { return pdu[1] == 7 && pdu[15] == 0x01 && pdu[16] == job >> 8; });
    short length = 0;
    int pending = 0;
    EXPECT_EQ(call(MPI_V2_MPI_StatusVarKontinuierlichAufrufen, Buffer(1000).data(), &length, job, &pending), kDone);
    return job;
  }
};

// Every telegram that comes while the host awaits something else is kept, in order, whatever stands in front of the
// stack: here also the second push of a status job, which the host has not read.
TEST_F(NetLinkBlockStack, IsWholeAtEveryPaceOfTheCpu) {
  for (const auto& [parts, calls] : {std::pair{2, 8}, std::pair{3, 15}, std::pair{6, 30}}) {
    deepen(calls);
    forget();
    const std::pair<Outcome, Buffer> whole = blockStack();
    ASSERT_EQ(whole.first, kDone);
    ASSERT_EQ(sim::wordAt(whole.second, 0), 9 + calls * 16);
    ASSERT_EQ(std::ranges::count(sent(), 'F'), parts);

    for (const bool strayPush : {false, true}) {
      for (const Timing& timing : kTimings) {
        SCOPED_TRACE(testing::Message() << parts << " parts, stray push " << strayPush << ", pace "
                                        << static_cast<int>(timing.pace) << ", ahead " << timing.aheadOfConfirmation);
        unsigned short job = strayPush ? pollAJobThatPushesTwice() : 0;
        pace(timing);
        EXPECT_EQ(blockStack(), whole);
        pace({Pace::AfterItsAcknowledge, false});
        if (strayPush) {
          EXPECT_EQ(call(MPI_V2_MPI_AuftragBeenden1, &job), kDone);
        }
        EXPECT_EQ(flag(1), 0x22);
      }
    }
  }
}

// The CPU sends all parts at once, and the gateway loses one or brings one twice under its number.
TEST_F(NetLinkBlockStack, FailsOnAGapOrARepeatInTheNumbers) {
  deepen(15);
  const std::pair<const char*, sim::Rewrite> cases[]{{"gap", swallow}, {"repeat", twice}};
  for (const auto& [name, change] : cases) {
    SCOPED_TRACE(name);
    // Else the parts of the first that the stack did not take would be owed, and the second would wait for its own.
    station.reconnect();
    pace({Pace::AtOnce, false});
    // The second part is the CPU's second data telegram.
    gateway.with([&change](Knobs& knobs) {
      knobs.tamper = [change, seen = 0](Buffer& message) mutable {
        if (message.size() > 15 && message[15] == 0xF1 && ++seen == 2) {
          change(message);
        }
      };
    });
    EXPECT_EQ(blockStack().first.result, -10);
    gateway.with([](Knobs& knobs) { knobs.tamper = {}; });
    pace({Pace::AfterItsAcknowledge, false});
    EXPECT_EQ(flag(1), 0x22);
  }
}

// A peer floods the wait for the confirmation of a final acknowledge with more telegrams than a CPU can have sent
// without its acknowledges, numbered beyond one round.
TEST_F(NetLink, KeepsNoMoreEarlyTelegramsThanACpuCanHaveUnacknowledged) {
  constexpr int kFlood = 300;
  static_assert(kFlood > netlink::kMostKept);
  // The flood goes in front of the second confirmation, behind the answer, which it copies.
  gateway.with([](Knobs& knobs) {
    knobs.tamper = [seen = 0, answer = Buffer{}](Buffer& message) mutable {
      if (seen == 2) {
        answer = message;
      } else if (seen == 3) {
        Buffer flood;
        for (int number = 0; number < kFlood; ++number) {
          answer[16] = static_cast<std::uint8_t>(number);
          flood.insert(flood.end(), answer.begin(), answer.end());
        }
        message.insert(message.begin(), flood.begin(), flood.end());
      }
      ++seen;
    };
  });
  EXPECT_EQ(flag(0), 0x11);
  const netlink::NetLinkState& state = findInstance(id)->state<netlink::NetLinkState>();
  EXPECT_EQ(state.early.size(), netlink::kMostKept);
  EXPECT_TRUE(state.earlyLost);

  gateway.with([](Knobs& knobs) { knobs.tamper = {}; });
  EXPECT_EQ(flag(1), 0x22);
  EXPECT_THAT(state.early, testing::IsEmpty());
}

TEST_F(NetLink, ClosingGivesTheSapBackWhateverTheCpuSays) {
  const std::tuple<std::size_t, sim::Rewrite, int> cases[]{
      {1, setting(15, 0x80), 0},
      {2, [](Buffer& message) { message = hex("FF07 00 00 9A 98 0000"); }, 0},
      {2, setting(5, 1), -7},
      {2, setting(9, 1), -7}};
  for (const auto& [message, change, result] : cases) {
    station.reconnect();
    forget();
    gateway.rewriteMessage(message, change);
    EXPECT_EQ(MPI_V2_MPI_KommunikationAbschliessen(id), result);
    EXPECT_EQ(sent(), ".D..)");
  }
  reopen();
  EXPECT_EQ(MPI_V2_MPI_KommunikationAbschliessen(id), 0);
  EXPECT_EQ(sent(), "");
}

TEST_F(NetLink, AShortStationListIsRefused) {
  gateway.rewriteMessage(0, [](Buffer& message) {
    message.resize(8 + 69);
    message[2] = 69;
  });
  EXPECT_EQ(MPI_V2_MPI_ErreichbareTeilnehmer(id, Buffer(512).data(), nullptr), 538);
}

TEST_F(NetLink, PausesAfterEachMessageUnlessToldNotTo) {
  flag(0);
  EXPECT_THAT(station.clock.sleeps(), testing::IsEmpty());
  MPI_V2_SetNetLinkGigabitSleepAusfuehren(id, 1);
  flag(0);
  EXPECT_EQ(station.clock.sleeps(), std::vector<std::chrono::microseconds>(6, 1ms));
}

// The gateway's acknowledge of the first part is lost, but the CPU has the part, and its next job comes late. That job
// must not be answered with the new download's first part.
TEST_F(NetLink, ADownloadWhosePartMayHaveArrivedOwesTheCpuItsNextJob) {
  cpu.setMode(sim::Mode::Stop);
  Buffer program = sim::makeBlock({sim::BlockType::FC, 3}, pattern(600 - 2 * sim::kBlockHeadSize));
  const auto send = [&] {
    return call(MPI_V2_MPI_BausteineInEEPROMSenden, program.data(), static_cast<TQ4_ULONG>(program.size()));
  };
  const auto held = [&] { return cpu.with([](sim::State& state) { return state.memoryCardImage; }); };
  // The gateway's eighth message acknowledges the first part; the CPU's second job asks for the next.
  constexpr std::size_t kAcknowledgeOfThePart = 7;
  constexpr int kNextJob = 1;
  gateway.rewriteMessage(kAcknowledgeOfThePart, setting(17, 0x77));
  cpu.inject(sim::fault::late(300ms), cpuJob(kNextJob));
  EXPECT_NE(send(), kDone);

  const Outcome next = send();
  EXPECT_TRUE(next != kDone || held() == program);
  EXPECT_EQ(send(), kDone);
  EXPECT_EQ(held(), program);
}

}  // namespace
}  // namespace tq4::test
