// A CPU that is right but slow, or legitimately silent: what it still owes for a job that the host gave up or ended
// comes late, twice, or never, and the host goes on without connecting again. Whatever becomes of it, no job is given
// another job's data or verdict, and the next job of the kind is right, at the latest once the grace is over.
#include <chrono>
#include <functional>

#include "api/download_forms.h"
#include "api/owed_jobs.h"
#include "api/programs.h"
#include "api/services.h"
#include "core/outstanding_telegrams.h"
#include "harness/job_records.h"
#include "tq4/mpi_a/operands.h"

namespace tq4::test {
namespace {

using namespace std::chrono_literals;
using sim::Area;
using sim::Buffer;
using sim::Fault;

constexpr auto kGrace = OutstandingTelegrams::kLeastGrace;

// What becomes of the telegram that the CPU owes for the first job, and what the host does before the next.
enum class Fate {
  Missing,        // and the host has waited the grace out
  Late,           // within its grace; the next job's telegrams would overtake it
  BehindAnother,  // behind the answer to a job that cannot take it, or to the end of a continuous job
  Repeated,       // late, and twice
  Stray,          // the first job went well, and its last telegram comes again
  Reconnected,    // missing, and the host connects again
  CountersReset,  // late, and the host resets the counters over the link that stays up
};

struct FateCase {
  Fate fate;
  const char* name;
};

constexpr FateCase kFates[] = {
    {Fate::Missing, "missing"},
    {Fate::Late, "late within its grace, where the next job's telegrams may overtake it"},
    {Fate::BehindAnother, "late, behind the answer to another job"},
    {Fate::Repeated, "repeated"},
    {Fate::Stray, "stray"},
    {Fate::Reconnected, "reconnect"},
    {Fate::CountersReset, "counter reset on a live link"},
};

Fault faultFor(Fate fate) {
  switch (fate) {
    case Fate::Missing:
    case Fate::Reconnected: return sim::fault::drop();
    case Fate::Late:
    case Fate::CountersReset: return sim::fault::late(kLate);
    case Fate::BehindAnother: return sim::fault::holdBehindNextAnswer();
    case Fate::Repeated: return sim::fault::lateTwice(kLate);
    case Fate::Stray: return sim::fault::repeat();
  }
  return {};
}

// The CPU's last job of a download, which ends it.
bool isEndingJob(sim::View pdu) { return pdu.size() > 10 && pdu[1] == 0x01 && pdu[10] == 0x1C; }

// One row: the job that the CPU owes something for, and a job of the same kind, which is run twice after it.
struct Row {
  std::function<Job()> first;
  std::function<Job()> next;
  sim::PduPredicate owedTelegram = isPush;
  // The telegram that comes again when the first job has gone well.
  sim::PduPredicate lastTelegram = isPush;
  bool stray = true;
  bool nextLate = true;
  // The first job waits more than one time-out, and may outwait what is only late.
  bool waitsLonger = false;
};

class OwedTelegrams : public HostJobs {
 protected:
  // The forms whose names hold `kind`. One that outwaits a late job would make each column last 9 s or more; the
  // project send to the card runs the same dialogue as a block download with the connection's time-out.
  void runDownloadRows(std::string_view kind) {
    DownloadForms forms{GetParam(), id, cpu};
    // A part that the CPU drops would otherwise fail the download at its end.
    cpu.with([](sim::State& state) { state.takesBlocksOfAnyLength = true; });
    int rows = 0;
    for (const DownloadForm& form : forms.all()) {
      if (form.variant || form.outwaitsAnyTimeout || std::string_view{form.name}.find(kind) == std::string_view::npos) {
        continue;
      }
      ++rows;
      SCOPED_TRACE(form.name);
      runRow({.first = [&] { return downloadOnce(form); },
              .next = [&] { return downloadOnce(form); },
              .owedTelegram = cpuJob(),
              .lastTelegram = isEndingJob,
              // The adapter sends a telegram again only while our final acknowledge is missing, which the dialogue
              // of a download gives before it replies.
              .stray = std::string_view{GetParam().name} != "PcAdapter",
              .nextLate = false,
              .waitsLonger = form.waitsForEachJob > 1});
    }
    if (rows == 0) {
      GTEST_SKIP() << "it outwaits a late job over this transport";
    }
  }

  // Two status jobs at once, of flag words 10 and 20, with short time-outs.
  void startTwoStatusJobs() {
    station.setTimeout(kShortTimeout);
    cpu.write({Area::Flags, 10}, hex("1111"));
    cpu.write({Area::Flags, 20}, hex("2222"));
    for (int job = 0; job < 2; ++job) {
      ASSERT_EQ(outcomeOf([&](short* error) {
                  return MPI_V2_MPI_EinleitungStatusVarKontinuierlich(id, lists[job].data(), 2, 0, &jobs[job], error,
                                                                      lists[job].count());
                }),
                kDone);
    }
  }
  Records<Variable> lists[2] = {Records<Variable>{{variable(0x0201, 10, 2)}},
                                Records<Variable>{{variable(0x0201, 20, 2)}}};
  unsigned short jobs[2] = {};

  // A job that can take nothing that the first job owes.
  void anotherJob() {
    std::uint8_t clock[8] = {};
    EXPECT_EQ(call(MPI_V2_MPI_UhrzeitAuslesen, clock), kDone);
  }

  void runRow(const Row& row) {
    // Nothing then tells an earlier job's telegrams from those of the next.
    cpu.with([](sim::State& state) { state.reusesJobNumbers = true; });
    for (const auto& [fate, name] : kFates) {
      if ((fate == Fate::CountersReset && !offers(Service::CounterResetAlone)) || (fate == Fate::Stray && !row.stray)) {
        continue;
      }
      SCOPED_TRACE(name);
      station.setTimeout(kFirstWait);
      cpu.inject(faultFor(fate), fate == Fate::Stray ? row.lastTelegram : row.owedTelegram);
      // The next job's own telegrams are late as well, so that the first to come is the owed one.
      const bool nextIsLate = row.nextLate && (fate == Fate::Late || fate == Fate::CountersReset);
      if (nextIsLate) {
        cpu.inject(sim::fault::late(kLate), row.owedTelegram);
      }
      const Job first = row.first();
      // Brenta waits its own second whatever the time-out, which is long enough for what is only late.
      const bool waitsLonger = row.waitsLonger || GetParam().kind == TQ4_BRENTA_SERIAL;
      const bool waitedFor =
          waitsLonger && (fate == Fate::Late || fate == Fate::Repeated || fate == Fate::CountersReset);
      if (!waitedFor) {
        EXPECT_EQ(first.succeeded, fate == Fate::Stray);
      }
      EXPECT_TRUE(first.right);
      switch (fate) {
        case Fate::Missing: station.clock.advance(kGrace); break;
        case Fate::BehindAnother: anotherJob(); break;
        case Fate::Reconnected: station.reconnect(); break;
        case Fate::CountersReset: {
          short error = 0;
          EXPECT_EQ(MPI_V2_MPI_AktionszaehlerRuecksetzen(id, &error, 0, 2, false), 0);
          EXPECT_EQ(error, 0);
          break;
        }
        default: break;
      }
      station.setTimeout(kPatientTimeout);
      std::chrono::microseconds took[2];
      for (auto& time : took) {
        const auto start = station.clock.now();
        const Job next = row.next();
        time = station.clock.now() - start;
        EXPECT_TRUE(next.succeeded) << &time - took;
        EXPECT_TRUE(next.right) << &time - took;
      }
      // Nothing sent on the old connection can come on the new one. After a counter reset what is late comes well
      // within its grace, or, through a gateway, whose reset is a connect request, not at all. So the next job waits
      // not much longer than the job after it. Both times are the library's, whose pauses take no time here.
      if (fate == Fate::Reconnected || fate == Fate::CountersReset) {
        EXPECT_LT(took[0], took[1] + kGrace / 2);
      }
      EXPECT_EQ(cpu.armedFaults(), 0U);
    }
  }
};

// The push owed for an ended job comes late, and the next job with its number has to ask twice for its own push, whose
// first copy comes behind the end of that job: neither is taken by the job after it.
TEST_P(OwedTelegrams, APushOfAnEndedJobThatComesLateLeavesNoneToTheJobAfter) {
  station.setTimeout(kShortTimeout);
  cpu.with([](sim::State& state) { state.reusesJobNumbers = true; });
  cpu.write({Area::Flags, 10}, hex("1111"));
  cpu.write({Area::Flags, 20}, hex("2222"));
  cpu.write({Area::Flags, 30}, hex("3333"));
  cpu.inject(sim::fault::late(kShortTimeout + kLate), isPush);
  cpu.inject(sim::fault::holdBehindNextAnswer(1), isPush);
  cpu.inject(sim::fault::late(kShortTimeout + kLate), isPush);
  EXPECT_FALSE(watch(10, 0x1111, 1).succeeded);
  EXPECT_TRUE(watch(20, 0x2222, 3).right);
  EXPECT_TRUE(watch(30, 0x3333, 3).right);
}

// Two status jobs run at once. The first one's push is late, and the host ends it: the second, which has not been
// polled, must ask for its push rather than wait for one that nothing has asked for.
TEST_P(OwedTelegrams, AJobThatHasNotBeenPolledAsksForItsPushWhateverAnotherAwaits) {
  startTwoStatusJobs();
  cpu.inject(sim::fault::holdBehindNextAnswer(1), isPush);
  Buffer answer(1000);
  short length = 0;
  int pending = -1;
  EXPECT_EQ(call(MPI_V2_MPI_StatusVarKontinuierlichAufrufen, answer.data(), &length, jobs[0], &pending), kDone);
  EXPECT_EQ(pending, 1);
  EXPECT_EQ(call(MPI_V2_MPI_AuftragBeenden1, &jobs[0]), kDone);

  for (int poll = 0; poll < 3 && pending != 0; ++poll) {
    EXPECT_EQ(call(MPI_V2_MPI_StatusVarKontinuierlichAufrufen, answer.data(), &length, jobs[1], &pending), kDone);
  }
  ASSERT_EQ(pending, 0);
  MPI_V2_MPI_StatusVarDatenVomAGAuswerten(id, answer.data(), length, lists[1].data(), 0);
  EXPECT_EQ(lists[1][0].valueRead, 0x2222U);
  EXPECT_EQ(call(MPI_V2_MPI_AuftragBeenden1, &jobs[1]), kDone);
}

// A host that asks anew for the push of a status job whose last push has not come yet is given that push, and the
// PLC still owes the one that it now asks for: that one must not be taken by another job's poll, which gets its own.
TEST_P(OwedTelegrams, APushAskedForTwiceIsNotTakenByAnotherJob) {
  startTwoStatusJobs();
  // Each of the first job's pushes comes behind the answer to the next poll.
  cpu.inject(sim::fault::holdBehindNextAnswer(1), isPush);
  cpu.inject(sim::fault::holdBehindNextAnswer(1), isPush);
  Buffer request =
      hex("000C 00000000 3207 000000 00 000C 001E 0001120812 41 0E 00 00000000 FF09 001A"
          "0014 0002 00000000 0001 0000 0000 0001 0001 0001 0001 0000 FFFF");
  Buffer answer(1000);
  short length = 0;
  const auto poll = [&](unsigned short& job, int receiveOnly) {
    return call(MPI_V2_MPI_StatusVariableKontinuierlichAbfragen, request.data(), answer.data(), &job, short{58},
                &length, receiveOnly);
  };
  EXPECT_EQ(poll(jobs[0], 0), refusedWith(507));
  poll(jobs[0], 0);

  const auto pollUntilPushed = [&](unsigned short& job) {
    Outcome polled = poll(job, 0);
    for (int again = 0; again < 2 && polled == refusedWith(507); ++again) {
      polled = poll(job, 1);
    }
    return polled;
  };
  ASSERT_EQ(pollUntilPushed(jobs[1]), kDone);
  MPI_V2_MPI_StatusVarDatenVomAGAuswerten(id, answer.data(), length, lists[1].data(), 0);
  EXPECT_EQ(lists[1][0].valueRead, 0x2222U);

  // Nothing follows a refused poll: the next one gets its push.
  cpu.inject(sim::fault::refuse(0xD0A1));
  EXPECT_EQ(poll(jobs[1], 0).errorWord, 0xD0A1);
  EXPECT_EQ(pollUntilPushed(jobs[1]), kDone);
  for (unsigned short& job : jobs) {
    call(MPI_V2_MPI_AuftragBeenden1, &job);
  }
}

// A CPU that never sends the push of a job that the host ended, and a host that goes on at once: the next job with its
// number waits for it until the grace is over, once, and is then right; the job after it waits for nothing.
TEST_P(OwedTelegrams, AnEndedJobWhosePushNeverComesCostsTheGraceOnce) {
  cpu.with([](sim::State& state) { state.reusesJobNumbers = true; });
  cpu.write({Area::Flags, 10}, hex("1111"));
  cpu.write({Area::Flags, 20}, hex("2222"));
  station.setTimeout(kFirstWait);
  cpu.inject(sim::fault::drop(), isPush);
  EXPECT_FALSE(watch(10, 0x1111, 1).succeeded);
  station.setTimeout(kPatientTimeout);
  // On the library's clock, whose pauses take no time here.
  const auto start = station.clock.now();
  const Job next = watch(20, 0x2222, 1);
  EXPECT_TRUE(next.succeeded && next.right);
  EXPECT_GE(station.clock.now() - start, kGrace - kFirstWait);
  // One grace, not two: the poll's own wait comes on top.
  EXPECT_LT(station.clock.now() - start, kGrace + kFirstWait);
  const auto again = station.clock.now();
  const Job after = watch(20, 0x2222, 1);
  EXPECT_TRUE(after.succeeded && after.right);
  EXPECT_LT(station.clock.now() - again, kGrace - kFirstWait);
}

// Nothing follows a refused poll, which ends its job: the next job with its number waits for nothing.
TEST_P(OwedTelegrams, ARefusedPollOwesNothing) {
  cpu.with([](sim::State& state) { state.reusesJobNumbers = true; });
  cpu.write({Area::Flags, 10}, hex("1111"));
  cpu.write({Area::Flags, 20}, hex("2222"));
  const auto isPollAnswer = [](sim::View pdu) {
    return pdu.size() > 16 && pdu[1] == 0x07 && (pdu[15] & 0xF0) == 0x80 && pdu[16] == 0x0E;
  };
  station.setTimeout(kFirstWait);
  cpu.inject(sim::fault::refuse(0xD0A1), isPollAnswer);
  EXPECT_FALSE(watch(10, 0x1111, 1).succeeded);
  const auto start = station.clock.now();
  const Job next = watch(20, 0x2222, 1);
  EXPECT_TRUE(next.succeeded && next.right);
  EXPECT_LT(station.clock.now() - start, kGrace / 2);
}

// A job that was polled twice before its push came owes both pushes when it ends, the second one later than the first:
// the next job with its number takes neither.
TEST_P(OwedTelegrams, AJobPolledTwiceOwesBothItsPushes) {
  startTwoStatusJobs();
  cpu.write({Area::Flags, 30}, hex("3333"));
  station.setTimeout(kFirstWait);
  // Both come after the two polls have given up.
  cpu.inject(sim::fault::late(kLate * 2), isPush);
  cpu.inject(sim::fault::late(kLate * 3), isPush);
  Buffer request =
      hex("000C 00000000 3207 000000 00 000C 001E 0001120812 41 0E 00 00000000 FF09 001A"
          "0014 0002 00000000 0001 0000 0000 0001 0001 0001 0001 0000 FFFF");
  Buffer answer(1000);
  short length = 0;
  for (int time = 0; time < 2; ++time) {
    EXPECT_EQ(call(MPI_V2_MPI_StatusVariableKontinuierlichAbfragen, request.data(), answer.data(), &jobs[0], short{58},
                   &length, 0),
              refusedWith(507));
  }
  EXPECT_EQ(call(MPI_V2_MPI_AuftragBeenden1, &jobs[0]), kDone);
  EXPECT_EQ(call(MPI_V2_MPI_AuftragBeenden1, &jobs[1]), kDone);
  // Its own push is late as well.
  cpu.inject(sim::fault::late(kLate), isPush);
  station.setTimeout(kPatientTimeout);
  const Job next = watch(30, 0x3333, 1);
  EXPECT_TRUE(next.succeeded && next.right);
}

// The answer to a B stack request comes after its wait, or only the parts behind it, the last part later than the one
// before, and the next stack's parts later still. The answer owes what follows it, also where it bears the reference
// of a later request, and the rest is owed up to its last part: none of them is the next stack's.
TEST_P(OwedTelegrams, TheRestOfAStackIsOwedUpToItsLastPart) {
  const auto isStackAnswer = [](sim::View pdu) {
    return pdu.size() > 16 && pdu[1] == 0x07 && (pdu[15] & 0xF0) == 0x80 && pdu[16] == 0x04;
  };
  for (const bool answerToo : {true, false}) {
    SCOPED_TRACE(answerToo ? "answer and parts" : "parts");
    station.setTimeout(kFirstWait);
    if (answerToo) {
      cpu.inject(sim::fault::late(kLate), isStackAnswer);
    }
    cpu.inject(sim::fault::late(kLate), isPush);
    cpu.inject(sim::fault::late(kLate * 2), isPush);
    // The next stack's own parts come later still.
    cpu.inject(sim::fault::late(kLate * 3), isPush);
    cpu.inject(sim::fault::late(kLate * 3), isPush);
    EXPECT_FALSE(bStack(30).succeeded);
    station.setTimeout(kPatientTimeout);
    // A hosted library keeps its own time-out, and may give the next stack up before its late parts come. Elsewhere it
    // waits for them, once the old stack's last part has come.
    const bool hosted = GetParam().kind == TQ4_BRENTA_SERIAL || GetParam().kind == TQ4_S7ONLINE;
    const Job next = bStack(28);
    EXPECT_TRUE(next.right);
    EXPECT_TRUE(next.succeeded || hosted);
    const Job again = bStack(29);
    EXPECT_TRUE(again.succeeded && again.right);
    EXPECT_EQ(cpu.armedFaults(), 0U);
  }
}

// A continuous job has been polled, and its push comes between the parts of another answer: the other answer is
// whole, and the job's next poll asks anew and gets its push.
TEST_P(OwedTelegrams, ADuePushBetweenThePartsOfAnAnswerWaitsForItsJob) {
  cpu.write({Area::Flags, 10}, hex("1111"));
  std::vector<unsigned short> events(120);
  for (std::uint16_t number = 1; number <= events.size(); ++number) {
    cpu.putDb(number, {});
    events[number - 1] = static_cast<unsigned short>(0x4300U + number);
  }
  cpu.putBlock(sim::makeBlock({sim::BlockType::FC, 12}, pattern(1000)));
  Buffer room(9000);
  const auto stack = [&] { return bStack(30).right; };
  const auto names = [&] {
    unsigned short length = 0;
    return call(MPI_V2_MPI_GetIdentifikationsSZL, room.data(), short{1000}, &length) == kDone && length > 300;
  };
  const auto dbs = [&] {
    short length = 0;
    std::vector<short> numbers(2100);
    short count = 0;
    return call(MPI_V2_MPI_BausteineEinesTypsImAGAbfragen, room.data(), static_cast<unsigned short>(0x3041), &length) ==
               kDone &&
           MPI_V2_MPI_Auswerten_BausteineEinesTypsImAG(id, room.data(), length, numbers.data(), &count) && count == 120;
  };
  const auto diagnosticBuffer = [&] {
    // A change of mode enters an event of its own.
    cpu.with([&](sim::State& state) { state.diagnosticBuffer = events; });
    Records<DiagnosePufferStruct> entries{std::vector<DiagnosePufferStruct>(events.size())};
    short stored = 0;
    short total = 0;
    int full = 0;
    return call(MPI_V2_MPI_GetDiagnosePuffer, room.data(), short{9000}, entries.data(), 0, entries.count(), &stored,
                &total, &full) == kDone &&
           entries.field(&DiagnosePufferStruct::eventId) == events;
  };
  const auto upload = [&] {
    unsigned short length = 0;
    return call(MPI_V2_MPI_BausteinEmpfangen, hex("'0C00012'").data(), room.data(), &length,
                static_cast<unsigned short>(9000)) == kDone &&
           sim::copyOf(sim::slice(room, length - 1000 - sim::kBlockFooterSize, 1000)) == pattern(1000);
  };
  const struct {
    const char* read;
    std::function<bool()> isWhole;
    // Up to the request whose answer has further parts.
    unsigned requests;
  } cases[] = {
      {"B stack, after the mode", stack, 2},
      {"list in two answers", names, 1},
      {"list of blocks in three answers", dbs, 1},
      {"diagnostic buffer, after the mode", diagnosticBuffer, 2},
      {"upload", upload, 2},
  };
  for (const auto& [read, isWhole, requests] : cases) {
    SCOPED_TRACE(read);
    station.setTimeout(kShortTimeout);
    Records<Variable> list{{variable(0x0201, 10, 2)}};
    unsigned short job = 0;
    ASSERT_EQ(outcomeOf([&](short* error) {
                return MPI_V2_MPI_EinleitungStatusVarKontinuierlich(id, list.data(), 2, 0, &job, error, list.count());
              }),
              kDone);
    cpu.inject(sim::fault::holdBehindNextAnswer(requests), isPush);
    Buffer answer(1000);
    short length = 0;
    int pending = -1;
    EXPECT_EQ(call(MPI_V2_MPI_StatusVarKontinuierlichAufrufen, answer.data(), &length, job, &pending), kDone);
    EXPECT_EQ(pending, 1);

    station.setTimeout(kPatientTimeout);
    EXPECT_TRUE(isWhole());
    for (int poll = 0; poll < 3 && pending != 0; ++poll) {
      EXPECT_EQ(call(MPI_V2_MPI_StatusVarKontinuierlichAufrufen, answer.data(), &length, job, &pending), kDone);
    }
    ASSERT_EQ(pending, 0);
    MPI_V2_MPI_StatusVarDatenVomAGAuswerten(id, answer.data(), length, list.data(), 0);
    EXPECT_EQ(list[0].valueRead, 0x1111U);
    EXPECT_EQ(call(MPI_V2_MPI_AuftragBeenden1, &job), kDone);
  }
}

// The CPU's first job of a download comes late, and the next download of the same file must not take it for its own.
TEST_P(OwedTelegrams, ABlockDownloadGetsItsOwnJobsOrFails) { runDownloadRows("block"); }
TEST_P(OwedTelegrams, AProgramSendGetsItsOwnJobsOrFails) { runDownloadRows("program"); }
TEST_P(OwedTelegrams, ACardSendGetsItsOwnJobsOrFails) { runDownloadRows("to the card"); }

INSTANTIATE_TEST_SUITE_P(, OwedTelegrams, testing::ValuesIn(owedTransports()), testing::PrintToStringParamName());

}  // namespace
}  // namespace tq4::test
