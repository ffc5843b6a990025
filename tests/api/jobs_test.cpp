#include <functional>
#include <optional>
#include <thread>

#include "api/programs.h"
#include "api/services.h"
#include "harness/counters.h"
#include "harness/job_records.h"

namespace tq4::test {
namespace {

using sim::Area;
using testing::ElementsAre;

constexpr Outcome kNoSuchJob = refusedWith(0xD0A5);
constexpr unsigned short kMissingDb = 99;

Variable outputBit(unsigned short address, unsigned char bit, TQ4_ULONG value) {
  Variable record = variable(0x2001, address, 0, value);
  record.bit = bit;
  return record;
}

// NetLink PRO waits for the push of a control job even after a refusal, and fails for want of it.
Outcome controlRefusedWith(unsigned short errorWord, const Transport& transport) {
  return {transport.kind == TQ4_NETLINK_PRO ? -14 : 0, errorWord};
}

struct Answer {
  sim::Buffer bytes = sim::Buffer(1000);
  short length = 0;
};

template <typename Export>
Outcome singleShot(Export function, int id, Records<Variable>& list, Answer& answer) {
  return outcomeOf([&](short* error) {
    return function(id, answer.bytes.data(), &answer.length, list.data(), error, list.count());
  });
}

template <typename Export>
unsigned short startJob(Export function, int id, Records<Variable>& list) {
  unsigned short job = 0;
  EXPECT_EQ(outcomeOf([&](short* error) { return function(id, list.data(), 2, 0, &job, error, list.count()); }), kDone);
  return job;
}

TEST_P(Services, SingleShotsControlAndShowAMixedList) {
  cpu.putDb(5, sim::Buffer(16));
  cpu.write({Area::Outputs, 4}, hex("01"));
  Records<Variable> list{{variable(0x0101, 10, 1, 0x10), outputBit(4, 3, 1), variable(0x7201, 0, 2, 1, kMissingDb),
                          variable(0x7301, 12, 4, 0x40490FDB, 5), variable(0x5401, 3, 2, 0x2015)}};
  Answer answer;

  ASSERT_EQ(singleShot(MPI_V2_MPI_AufrufSteuernVarSingleShot, id, list, answer), kDone);
  EXPECT_EQ(MPI_V2_MPI_SteuernVarDatenVomAGAuswerten(id, answer.bytes.data(), answer.length, list.data()), 1);
  EXPECT_THAT(list.field(&Variable::notAvailable), ElementsAre(0, 0, 1, 0, 0));
  EXPECT_THAT(cpu.read({Area::Outputs, 4}, 1), IsHex("09"));
  EXPECT_THAT(cpu.read({Area::Db, 12, 5}, 4), IsHex("40490FDB"));

  list[2].notAvailable = 0;
  ASSERT_EQ(singleShot(MPI_V2_MPI_AufrufStatusVarSingleShot, id, list, answer), kDone);
  EXPECT_EQ(MPI_V2_MPI_StatusVarDatenVomAGAuswerten(id, answer.bytes.data(), answer.length, list.data(), 0), 1);
  EXPECT_THAT(list.field(&Variable::valueRead), ElementsAre(0x10, 1, 0, 0x40490FDB, 0x2015));
  EXPECT_THAT(list.field(&Variable::notAvailable), ElementsAre(0, 0, 1, 0, 0));
}

// 170 bytes are about as many as a control request holds.
TEST_P(Services, SingleShotsControlAndShowARun) {
  const sim::Buffer bytes = pattern(170);
  std::vector<Variable> run;
  for (const std::uint8_t byte : bytes) {
    run.push_back(variable(0x0101, static_cast<unsigned short>(100 + run.size()), 1, byte));
  }
  Records<Variable> list{run};
  Answer answer;

  ASSERT_EQ(singleShot(MPI_V2_MPI_AufrufSteuernVarSingleShot_Zusammenhaengend, id, list, answer), kDone);
  EXPECT_EQ(answer.bytes[42], 0xFF);
  EXPECT_EQ(cpu.read({Area::Flags, 100}, bytes.size()), bytes);

  ASSERT_EQ(singleShot(MPI_V2_MPI_AufrufStatusVarSingleShot_Zusammenhaengend, id, list, answer), kDone);
  EXPECT_EQ(MPI_V2_MPI_StatusVarDatenVomAGAuswerten_Zusammenhaengend(id, answer.bytes.data(), answer.length,
                                                                     list.data(), 0, nullptr),
            1);
  EXPECT_EQ(list.field(&Variable::valueRead), list.field(&Variable::valueToWrite));
}

TEST_P(Services, RefusedSingleShotsAreReported) {
  Records<Variable> list{{variable(0x0101, 0, 1, 0x55)}};
  Answer answer;
  station.setTimeout(kShortTimeout);
  cpu.inject(sim::fault::refuse(0xD0A1), [](sim::View pdu) { return pdu[16] == 0x08; });
  EXPECT_EQ(singleShot(MPI_V2_MPI_AufrufSteuernVarSingleShot, id, list, answer),
            controlRefusedWith(0xD0A1, GetParam()));
  station.setTimeout(kPatientTimeout);
  cpu.inject(sim::fault::refuse(0xD062), [](sim::View pdu) { return pdu[16] == 0x02; });
  EXPECT_EQ(singleShot(MPI_V2_MPI_AufrufStatusVarSingleShot, id, list, answer), refusedWith(0xD062));

  EXPECT_EQ(singleShot(MPI_V2_MPI_AufrufStatusVarSingleShot, id, list, answer), kDone);
}

TEST_P(Services, ContinuousStatusFollowsTheCpu) {
  Records<Variable> list{{variable(0x0201, 20, 2)}};
  Answer answer;
  int pending = -1;
  unsigned short job = startJob(MPI_V2_MPI_EinleitungStatusVarKontinuierlich, id, list);
  const auto poll = [&] {
    return call(MPI_V2_MPI_StatusVarKontinuierlichAufrufen, answer.bytes.data(), &answer.length, job, &pending);
  };
  const auto expectPollToShow = [&](const char* value) {
    cpu.write({Area::Flags, 20}, hex(value));
    cpu.holdPushes(false);
    ASSERT_EQ(poll(), kDone);
    EXPECT_EQ(pending, 0);
    MPI_V2_MPI_StatusVarDatenVomAGAuswerten(id, answer.bytes.data(), answer.length, list.data(), 0);
    EXPECT_EQ(list[0].valueRead, sim::wordAt(hex(value), 0));
  };
  expectPollToShow("1234");
  expectPollToShow("5678");

  // However often the host asks meanwhile, the CPU is asked once.
  cpu.clearLog();
  cpu.holdPushes(true);
  station.setTimeout(kShortTimeout);
  for (int time = 0; time < 2; ++time) {
    EXPECT_EQ(poll(), kDone);
    EXPECT_EQ(pending, 1);
  }
  station.setTimeout(kPatientTimeout);
  expectPollToShow("9ABC");
  EXPECT_EQ(cpu.received().size(), 1U);

  expectPollToShow("DEF0");
  EXPECT_EQ(call(MPI_V2_MPI_AuftragBeenden1, &job), kDone);
  station.setTimeout(kShortTimeout);
  EXPECT_EQ(poll(), kNoSuchJob);
  EXPECT_EQ(pending, 0);
}

TEST_P(Services, AnOverduePushIsNeitherTakenForAnotherNorLost) {
  cpu.write({Area::Flags, 0}, hex("11 22"));
  Records<Variable> watched{{variable(0x0101, 0, 1)}};
  Records<Variable> other{{variable(0x0101, 1, 1)}};
  Answer answer;
  int pending = -1;
  const unsigned short job = startJob(MPI_V2_MPI_EinleitungStatusVarKontinuierlich, id, watched);
  const auto poll = [&] {
    return call(MPI_V2_MPI_StatusVarKontinuierlichAufrufen, answer.bytes.data(), &answer.length, job, &pending);
  };
  const auto valueFor = [&](Records<Variable>& list) {
    EXPECT_EQ(MPI_V2_MPI_StatusVarDatenVomAGAuswerten(id, answer.bytes.data(), answer.length, list.data(), 0), 1);
    return list[0].valueRead;
  };

  const std::pair<const char*, std::function<void()>> releases[] = {
      // The program reaches its trigger point just when the single shot has been acknowledged, so both push at once.
      {"with the next job's answer", [&] { cpu.with([](sim::State& state) { state.nextJobReleasesPushes = true; }); }},
      // The push waits in front of the next job's first acknowledgement.
      {"before the next job",
       [&] {
         cpu.holdPushes(false);
         std::this_thread::sleep_for(std::chrono::milliseconds{100});
       }},
  };
  for (const auto& [when, release] : releases) {
    SCOPED_TRACE(when);
    if (GetParam().kind == TQ4_PC_ADAPTER && std::string_view{when} == "before the next job") {
      continue;  // the adapter's telegram takes the line, and the host's job fails
    }
    cpu.holdPushes(true);
    station.setTimeout(kShortTimeout);
    ASSERT_EQ(poll(), kDone);
    ASSERT_EQ(pending, 1);
    station.setTimeout(kPatientTimeout);

    release();
    ASSERT_EQ(singleShot(MPI_V2_MPI_AufrufStatusVarSingleShot, id, other, answer), kDone);
    EXPECT_EQ(valueFor(other), 0x22U);

    // The push was passed over, so the poll asks again rather than wait for it.
    ASSERT_EQ(poll(), kDone);
    EXPECT_EQ(pending, 0);
    EXPECT_EQ(valueFor(watched), 0x11U);
  }
}

TEST_P(Services, ContinuousControlWritesAtEveryPoll) {
  Records<Variable> list{{variable(0x2101, 2, 1, 0xA5)}};
  Answer answer;
  int pending = -1;
  unsigned short job = startJob(MPI_V2_MPI_EinleitungSteuernVarKontinuierlich, id, list);
  const auto poll = [&](int discard = 0) {
    return call(MPI_V2_MPI_SteuernVarKontinuierlichAufrufen, answer.bytes.data(), &answer.length, job, &pending,
                discard);
  };
  const auto expectPollToWrite = [&](int discard) {
    cpu.write({Area::Outputs, 2}, hex("00"));
    cpu.holdPushes(false);
    EXPECT_EQ(poll(discard), kDone);
    EXPECT_EQ(pending, 0);
    EXPECT_THAT(cpu.read({Area::Outputs, 2}, 1), IsHex("A5"));
  };
  expectPollToWrite(0);
  expectPollToWrite(1);

  if (offers(Service::PendingControl)) {
    cpu.holdPushes(true);
    station.setTimeout(kShortTimeout);
    EXPECT_EQ(poll(), kDone);
    EXPECT_EQ(pending, 1);
    station.setTimeout(kPatientTimeout);
    expectPollToWrite(0);
  }

  station.setTimeout(kShortTimeout);
  cpu.inject(sim::fault::refuse(0xD0A1));
  const Outcome refusal = poll();
  EXPECT_EQ(refusal, controlRefusedWith(0xD0A1, GetParam()));
  // A refusal ends the job; after a failed call that is left to the host.
  if (refusal.result != 0) {
    EXPECT_EQ(call(MPI_V2_MPI_AuftragBeenden1, &job), kDone);
  }
  EXPECT_EQ(poll().errorWord, kNoSuchJob.errorWord);
}

TEST_P(Services, AnnouncesAndDisablesJobs) {
  Records<Variable> list{{variable(0x0101, 0, 1)}};
  unsigned short job = startJob(MPI_V2_MPI_EinleitungStatusVarKontinuierlich, id, list);
  cpu.clearLog();
  const Outcome expected = offers(Service::JobAnnouncement) ? kDone : kNotOffered;

  EXPECT_EQ(call(MPI_V2_MPI_AuftragAnkuendigen), expected);
  EXPECT_EQ(call(MPI_V2_MPI_AuftragBeenden2, &job), expected);
  EXPECT_EQ(call(MPI_V2_MPI_AuftragBeendenGesamt, &job), expected);

  sim::Buffer subfunctions;
  for (const sim::Buffer& request : cpu.received()) {
    subfunctions.push_back(sim::Telegram{request}.subfunction());
  }
  EXPECT_THAT(subfunctions, IsHex(expected == kDone ? "10 0D 0D 0F" : ""));
}

TEST_P(Services, BlockStatusShowsTheStatementsExecuted) {
  using Statement = WatchedBlock::Statement;
  cpu.putDb(5, hex("00 00 00 77"));
  cpu.write({Area::Flags, 20}, hex("1234"));
  cpu.with([](sim::State& state) {
    state.entryRegisters = {.db1 = 5, .db2 = 6};
    state.executedStatements = {{0x10, {.statusWord = 0x106, .accumulator1 = 0x11111111, .accumulator2 = 0x22222222}},
                                {0x1A, {.statusWord = 0x007, .addressRegister1 = 0x84000018}}};
  });

  for (const bool newForm : {false, true}) {
    SCOPED_TRACE(newForm ? "new form" : "old form");
    WatchedBlock block{id, newForm};
    if (newForm && !offers(Service::NewBlockStatus)) {
      EXPECT_EQ(block.start().result, kNotOffered.result);
      continue;
    }
    station.setTimeout(kPatientTimeout);
    cpu.with([](sim::State& state) { state.blocks.erase({sim::BlockType::FC, 5}); });
    EXPECT_EQ(block.start(), refusedWith(0xD209));
    cpu.putBlock(sim::makeBlock({sim::BlockType::FC, 5}, pattern(40)));
    ASSERT_EQ(block.start(), kDone);

    ASSERT_EQ(block.poll(), kDone);
    const Statement& last = block.statements[2];
    EXPECT_THAT(block.statements.field(&Statement::valid), ElementsAre(1, 0, 1));
    EXPECT_THAT(block.statements.field(&Statement::statusWord), ElementsAre(0x106, 0, 0x007));
    EXPECT_THAT(
        std::tie(last.dbRegister1, last.dbRegister2, last.accumulator1, last.accumulator2, last.addressRegister1),
        testing::FieldsAre(5, 6, 0x11111111, 0x22222222, 0x84000018));
    EXPECT_THAT((std::span{last.values, last.valueCount}), ElementsAre(0x1234, 0x77));

    cpu.holdPushes(true);
    station.setTimeout(kShortTimeout);
    EXPECT_EQ(block.poll(), refusedWith(506));
    EXPECT_THAT(block.statements.field(&Statement::valid), ElementsAre(0, 0, 0));
    station.setTimeout(kPatientTimeout);
    cpu.holdPushes(false);
    EXPECT_EQ(block.poll(), kDone);
    EXPECT_THAT(block.statements.field(&Statement::valid), ElementsAre(1, 0, 1));

    EXPECT_EQ(call(MPI_V2_MPI_AuftragBeenden1, &block.job), kDone);
    station.setTimeout(kShortTimeout);
    EXPECT_EQ(block.poll(), kNoSuchJob);
  }
}

// The ways in which the push that a poll waits for goes wrong.
enum class PushFault {
  OtherJob,    // it names another job, in the high byte of its subfunction and sequence number
  Missing,     // it does not come in time
  Unreadable,  // the link cannot take it
};

// What a poll gives when its push goes wrong, and whether its request counts all the same. The answer to the poll
// itself always counts.
struct FailedPoll {
  int result;
  bool counts;
};

FailedPoll afterAFailedPush(const Transport& transport, bool control, PushFault fault) {
  const bool netLinkPro = transport.kind == TQ4_NETLINK_PRO;
  switch (fault) {
    case PushFault::OtherJob:
      switch (transport.kind) {
        case TQ4_PC_ADAPTER: return {-14, false};
        case TQ4_NETLINK_PRO: return {control ? -14 : -10, false};
        case TQ4_S7ONLINE: return {control ? -14 : -10, !control};
        default: return {-10, true};
      }
    case PushFault::Missing:
      if (control && (netLinkPro || transport.kind == TQ4_S7ONLINE)) {
        return {-14, false};
      }
      return {0, !netLinkPro};
    case PushFault::Unreadable: break;
  }
  return {-10, true};
}

// Or none where the link takes whatever push the CPU sends.
std::optional<sim::Fault> unreadablePush(const Transport& transport) {
  switch (transport.kind) {
    // Longer than a Brenta line takes.
    case TQ4_BRENTA_SERIAL: return sim::fault::rewriteFrame([](sim::Buffer& pdu) { pdu.resize(400); });
    // Marked as continued in a further NetLink telegram.
    case TQ4_NETLINK: return sim::fault::rewriteFrame([](sim::Buffer& message) { message.at(15) = 0xF0; });
    default: return std::nullopt;
  }
}

TEST_P(Services, APollWhosePushFailsCountsAsTheTransportDoes) {
  cpu.putBlock(sim::makeBlock({sim::BlockType::FC, 5}, pattern(40)));
  Records<Variable> list{{variable(0x0101, 20, 1, 0x5A)}};
  Answer answer;
  int pending = 0;
  unsigned short job = 0;
  WatchedBlock block{id, false};
  struct Job {
    const char* name;
    bool control;
    std::function<void()> start;
    std::function<Outcome()> poll;
  };
  const Job jobs[] = {
      {"status", false, [&] { job = startJob(MPI_V2_MPI_EinleitungStatusVarKontinuierlich, id, list); },
       [&] {
         return call(MPI_V2_MPI_StatusVarKontinuierlichAufrufen, answer.bytes.data(), &answer.length, job, &pending);
       }},
      {"control", true, [&] { job = startJob(MPI_V2_MPI_EinleitungSteuernVarKontinuierlich, id, list); },
       [&] {
         return call(MPI_V2_MPI_SteuernVarKontinuierlichAufrufen, answer.bytes.data(), &answer.length, job, &pending,
                     0);
       }},
      {"block status", false, [&] { ASSERT_EQ(block.start(), kDone); }, [&] { return block.poll(); }},
  };
  const auto isPush = [](sim::View pdu) { return pdu[1] == 7 && pdu.size() > 16 && pdu[15] == 0x01; };
  const std::pair<const char*, PushFault> faults[] = {
      {"another job's", PushFault::OtherJob}, {"missing", PushFault::Missing}, {"unreadable", PushFault::Unreadable}};

  const std::optional<sim::Fault> unreadable = unreadablePush(GetParam());

  for (const auto& [faultName, fault] : faults) {
    if (fault == PushFault::Unreadable && !unreadable) {
      continue;
    }
    for (const Job& kind : jobs) {
      SCOPED_TRACE(std::string{faultName} + " push, " + kind.name);
      kind.start();
      switch (fault) {
        case PushFault::OtherJob:
          cpu.inject(sim::fault::rewrite([](sim::Buffer& pdu) { pdu.at(16) ^= 0x80; }), isPush);
          break;
        case PushFault::Missing:
          cpu.holdPushes(true);
          station.setTimeout(kShortTimeout);
          break;
        case PushFault::Unreadable: cpu.inject(*unreadable, isPush); break;
      }
      const Counters before = countersOf(id);
      const FailedPoll expected = afterAFailedPush(GetParam(), kind.control, fault);
      EXPECT_EQ(kind.poll().result, expected.result);
      EXPECT_EQ(countersOf(id), before.advancedBy(expected.counts ? 1 : 0, expected.counts ? 0 : 1));
      cpu.holdPushes(false);
      station.setTimeout(kPatientTimeout);
      station.reconnect();
    }
  }
}
}  // namespace
}  // namespace tq4::test
