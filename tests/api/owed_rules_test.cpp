// The rules by which what a CPU still owes outlasts the steps of a host: a connect over a link that stays up keeps it,
// a counter reset costs the next job no grace, a poll left pending asks anew once its push is past its grace or has
// come in front of the poll's answer, a settle leaves byte 5 counting, and a single shot's push is told by the job
// number that its answer gave.
#include <array>
#include <chrono>
#include <functional>
#include <thread>

#include "api/owed_jobs.h"
#include "api/programs.h"
#include "api/services.h"
#include "core/outstanding_telegrams.h"
#include "harness/job_records.h"
#include "harness/rigs/hosted_rigs.h"
#include "tq4/flat.h"

namespace tq4::test {
namespace {

using namespace std::chrono_literals;
using sim::Area;
using sim::Buffer;

constexpr auto kGrace = OutstandingTelegrams::kLeastGrace;

class OwedRules : public Services {
 protected:
  OwedRules() {
    cpu.write({Area::Flags, 10}, hex("1111"));
    cpu.write({Area::Flags, 20}, hex("2222"));
    cpu.write({Area::Flags, 30}, hex("3333"));
    // Nothing then tells an earlier job's push from that of the next.
    cpu.with([](sim::State& state) { state.reusesJobNumbers = true; });
  }

  // Reads the flag word at `address`, which holds `expected`.
  Job singleShot(unsigned short address, unsigned short expected) {
    Records<Variable> list{{variable(0x0201, address, 2)}};
    Buffer answer(1000);
    short length = 0;
    const Outcome outcome = outcomeOf([&](short* error) {
      return MPI_V2_MPI_AufrufStatusVarSingleShot(id, answer.data(), &length, list.data(), error, list.count());
    });
    if (outcome != kDone) {
      return {false, true};
    }
    MPI_V2_MPI_StatusVarDatenVomAGAuswerten(id, answer.data(), length, list.data(), 0);
    return {true, list[0].valueRead == expected};
  }

  // The next two single shots are right, and the first waits for what is owed no longer than `longest`.
  void expectTheNextShotsRight(std::chrono::microseconds longest = kGrace + 1s) {
    struct Shot {
      unsigned short address;
      unsigned short expected;
    };
    station.setTimeout(kPatientTimeout);
    for (const Shot shot : {Shot{20, 0x2222}, Shot{30, 0x3333}}) {
      const auto start = station.clock.now();
      const Job next = singleShot(shot.address, shot.expected);
      EXPECT_TRUE(next.succeeded) << shot.address;
      EXPECT_TRUE(next.right) << shot.address;
      EXPECT_LT(station.clock.now() - start, longest) << shot.address;
    }
  }
};

// Each opens no new link over the transports where it runs.
struct ConnectStep {
  const char* name;
  std::function<Outcome(int id)> run;
};

const ConnectStep kConnectSteps[] = {
    {"connect",
     [](int id) {
       return outcomeOf([&](short* error) { return MPI_V2_KommunikationZumAGAufbauen(id, 2, error, 0, 2, false); });
     }},
    {"introduction and connect",
     [](int id) {
       return outcomeOf([&](short* error) {
         const short introduced = MPI_V2_EinleitungsSequenz(id, 31, 0, error);
         return introduced != 0 || *error != 0 ? introduced
                                               : MPI_V2_KommunikationZumAGAufbauen(id, 2, error, 0, 2, false);
       });
     }},
    {"counter reset and connect",
     [](int id) {
       return outcomeOf([&](short* error) {
         *error = 0;
         const short reset = MPI_V2_MPI_AktionszaehlerRuecksetzen(id, error, 0, 2, false);
         return reset != 0 || *error != 0 ? reset : MPI_V2_KommunikationZumAGAufbauen(id, 2, error, 0, 2, false);
       });
     }},
    {"flat connect",
     [](int id) {
       std::uint16_t error = kUntouched;
       const bool connected = MPI6_ConnectToPLC(id, 2, &error);
       return Outcome{connected ? 0 : -1, error};
     }},
};

// Over ISO-on-TCP, connecting to the CPU again keeps the TCP connection. Elsewhere the connect opens a new connection
// to the CPU: of the PC adapter, a gateway, a Brenta line or an S7ONLINE access point. That owes nothing.
bool connectsOverTheSameLink(const Transport& transport) { return transport.kind == TQ4_ISO_ON_TCP; }

TEST_P(OwedRules, AConnectOverALinkThatStaysUpKeepsWhatIsOwed) {
  if (!connectsOverTheSameLink(GetParam())) {
    GTEST_SKIP() << "every connect opens a new link";
  }
  for (const ConnectStep& step : kConnectSteps) {
    // The push comes after the connect, or during it, ahead of the confirm of its connection request.
    for (const bool during : {false, true}) {
      SCOPED_TRACE(std::string{step.name} + (during ? ", the push during it" : ""));
      station.setTimeout(kFirstWait);
      cpu.inject(during ? sim::fault::hold() : sim::fault::late(kLate), isPush);
      const Job first = singleShot(10, 0x1111);
      EXPECT_FALSE(first.succeeded);
      cpu.release();
      EXPECT_EQ(step.run(id), kDone);
      expectTheNextShotsRight();
      EXPECT_EQ(cpu.armedFaults(), 0U);
    }
  }
}

// Over ISO-on-TCP and Brenta the counter reset touches no wire, and the late push comes to be settled on. Through a
// gateway it is the connect request, after which the CPU sends nothing for the old connection. Neither costs the next
// job a grace.
TEST_P(OwedRules, ACounterResetCostsTheNextJobNoGrace) {
  if (!offers(Service::CounterResetAlone)) {
    GTEST_SKIP() << "the counter reset is only a step of the connect";
  }
  station.setTimeout(kFirstWait);
  cpu.inject(sim::fault::late(kLate), isPush);
  EXPECT_FALSE(singleShot(10, 0x1111).succeeded);
  short error = 0;
  EXPECT_EQ(MPI_V2_MPI_AktionszaehlerRuecksetzen(id, &error, 0, 2, false), 0);
  EXPECT_EQ(error, 0);
  expectTheNextShotsRight(kGrace / 2);
  EXPECT_EQ(cpu.armedFaults(), 0U);
}

// W and Y are given up. W's answer comes during Y's wait and announces W's push, which the CPU holds, and Y's answer
// and push behind it, until Z waits for what W owes. Z must not go out with the count of Y.
TEST_P(OwedRules, ASettleLeavesByteFiveCounting) {
  station.setTimeout(kFirstWait);
  cpu.inject(sim::fault::hold(), isPush);
  cpu.inject(sim::fault::holdUntilNextRequest(), [](sim::View pdu) { return pdu.size() > 1 && pdu[1] == 0x07; });
  EXPECT_FALSE(singleShot(10, 0x1111).succeeded);
  EXPECT_FALSE(singleShot(20, 0x2222).succeeded);
  station.setTimeout(kPatientTimeout);
  // Z's settle waits up to a grace; the CPU lets go long before.
  std::jthread release{[&] {
    std::this_thread::sleep_for(kFirstWait);
    cpu.release();
  }};
  const Job z = singleShot(30, 0x3333);
  EXPECT_TRUE(z.right);
  const Job after = singleShot(30, 0x3333);
  EXPECT_TRUE(after.succeeded);
  EXPECT_TRUE(after.right);
}

// A's answer comes after A has given it up, in front of B's, and A's push behind B's answer: the late answer announces
// A's push, which B must pass over for its own.
TEST_P(OwedRules, ALateAnswerAnnouncesThePushThatFollowsIt) {
  station.setTimeout(kFirstWait);
  cpu.inject(sim::fault::holdBehindNextAnswer(), isPush);
  cpu.inject(sim::fault::holdUntilNextRequest(), [](sim::View pdu) { return pdu.size() > 1 && pdu[1] == 0x07; });
  EXPECT_FALSE(singleShot(10, 0x1111).succeeded);
  station.setTimeout(kPatientTimeout);
  // The adapter's telegram numbers fail B rather than let it pass A's answer over.
  EXPECT_TRUE(singleShot(20, 0x2222).right);
  const Job c = singleShot(30, 0x3333);
  EXPECT_TRUE(c.succeeded);
  EXPECT_TRUE(c.right);
}

// The PLC numbers a push for another job first: it is passed over, and the shot takes its own, which follows.
TEST_P(OwedRules, ASingleShotPassesOverAPushNumberedForAnotherJob) {
  cpu.with([](sim::State& state) { state.reusesJobNumbers = false; });
  cpu.inject(sim::fault::precededBy([](Buffer& pdu) { pdu.at(16) ^= 0x80; }), isPush);
  const Job shot = singleShot(10, 0x1111);
  EXPECT_TRUE(shot.succeeded);
  EXPECT_TRUE(shot.right);
}

bool isPollAnswer(sim::View pdu) {
  return pdu.size() > 16 && pdu[1] == 0x07 && (pdu[15] & 0xF0) == 0x80 && pdu[16] == 0x0E;
}

// A continuous job whose push does not come when it is asked for: the polls only wait while it may still come.
class ContinuousJob {
 public:
  virtual ~ContinuousJob() = default;
  virtual Outcome start() = 0;
  // Whether the poll brought the job's data, and it was right.
  virtual std::optional<bool> poll() = 0;
  virtual unsigned short job() = 0;
};

class VariableJob : public ContinuousJob {
 public:
  // Status reads the flag word at `address`, which holds `expected`; control writes DB 1 there.
  VariableJob(int id, bool control, unsigned short address = 10, unsigned short expected = 0x1111)
      : id_{id}, control_{control}, expected_{expected}, address_{address} {}

  Outcome start() override {
    return outcomeOf([&](short* error) {
      return control_
                 ? MPI_V2_MPI_EinleitungSteuernVarKontinuierlich(id_, list_.data(), 2, 0, &job_, error, list_.count())
                 : MPI_V2_MPI_EinleitungStatusVarKontinuierlich(id_, list_.data(), 2, 0, &job_, error, list_.count());
    });
  }

  std::optional<bool> poll() override {
    int pending = -1;
    const Outcome outcome = outcomeOf([&](short* error) {
      return control_
                 ? MPI_V2_MPI_SteuernVarKontinuierlichAufrufen(id_, answer_.data(), &length_, job_, &pending, 0, error)
                 : MPI_V2_MPI_StatusVarKontinuierlichAufrufen(id_, answer_.data(), &length_, job_, &pending, error);
    });
    if (outcome != kDone || pending != 0) {
      return std::nullopt;
    }
    if (control_) {
      MPI_V2_MPI_SteuernVarDatenVomAGAuswerten(id_, answer_.data(), length_, list_.data());
      return list_[0].notAvailable == 0;
    }
    MPI_V2_MPI_StatusVarDatenVomAGAuswerten(id_, answer_.data(), length_, list_.data(), 0);
    return list_[0].valueRead == expected_;
  }

  unsigned short job() override { return job_; }

 private:
  int id_;
  bool control_;
  unsigned short expected_;
  unsigned short address_;
  Records<Variable> list_{{control_ ? variable(0x7101, address_, 1, 0x5A, 1) : variable(0x0201, address_, 2)}};
  Buffer answer_ = Buffer(1000);
  short length_ = 0;
  unsigned short job_ = 0;
};

class BlockJob : public ContinuousJob {
 public:
  BlockJob(int id, bool newForm) : block_{id, newForm} {}

  Outcome start() override { return block_.start(); }
  std::optional<bool> poll() override {
    if (block_.poll() != kDone || block_.statements[0].valid == 0) {
      return std::nullopt;
    }
    return block_.statements[0].accumulator1 == 0x1234;
  }
  unsigned short job() override { return block_.job; }

 private:
  WatchedBlock block_;
};

// Each kind of continuous job that the transport offers, against a CPU that numbers its jobs.
class ContinuousJobs : public OwedRules {
 protected:
  ContinuousJobs() {
    cpu.with([](sim::State& state) { state.reusesJobNumbers = false; });
    cpu.putDb(1, Buffer(40));
    cpu.putBlock(sim::makeBlock({sim::BlockType::FC, 5}, Buffer(40)));
    cpu.with([](sim::State& state) {
      state.executedStatements = {{0x10, {.statusWord = 0x106, .accumulator1 = 0x1234}}};
    });
  }

  // Starts each kind with that time-out.
  void forEachKind(std::chrono::milliseconds timeout, const std::function<void(ContinuousJob& job)>& run) {
    const std::pair<const char*, std::function<std::unique_ptr<ContinuousJob>()>> kinds[] = {
        {"status", [&] { return std::make_unique<VariableJob>(id, false); }},
        {"control", [&] { return std::make_unique<VariableJob>(id, true); }},
        {"block status", [&] { return std::make_unique<BlockJob>(id, false); }},
        {"new block status", [&] { return std::make_unique<BlockJob>(id, true); }},
    };
    for (const auto& [name, make] : kinds) {
      if (std::string_view{name} == "new block status" && !offers(Service::NewBlockStatus)) {
        continue;
      }
      SCOPED_TRACE(name);
      const std::unique_ptr<ContinuousJob> job = make();
      station.setTimeout(timeout);
      if (job->start() != kDone) {
        ADD_FAILURE() << "not started";
        continue;
      }
      run(*job);
      unsigned short number = job->job();
      call(MPI_V2_MPI_AuftragBeenden1, &number);
    }
  }

  // The first polls that bring the job's data, if any does within three.
  static std::optional<bool> pollForData(ContinuousJob& job) {
    std::optional<bool> data;
    for (int poll = 0; poll < 3 && !data; ++poll) {
      data = job.poll();
    }
    return data;
  }
};

TEST_P(ContinuousJobs, AskAnewOnceAMissingPushIsPastItsGrace) {
  forEachKind(kShortTimeout, [&](ContinuousJob& job) {
    cpu.inject(sim::fault::drop(), isPush);
    EXPECT_EQ(job.poll(), std::nullopt);
    station.clock.advance(kGrace);
    EXPECT_EQ(pollForData(job), std::optional{true});
  });
}

// The push of a poll comes in front of its answer, which the CPU holds behind the answer to the next request: the poll
// is given up, and a clock read passes its answer over. The push has come: the next poll waits for nothing.
TEST_P(ContinuousJobs, AskAnewAtOnceWhenAPushCameAheadOfItsPollsAnswer) {
  forEachKind(kFirstWait, [&](ContinuousJob& job) {
    cpu.inject(sim::fault::holdBehindNextAnswer(), isPollAnswer);
    EXPECT_EQ(job.poll(), std::nullopt);
    std::array<std::uint8_t, 8> time{};
    EXPECT_EQ(call(MPI_V2_MPI_UhrzeitAuslesen, time.data()), kDone);
    station.setTimeout(kPatientTimeout);
    const auto start = station.clock.now();
    EXPECT_EQ(pollForData(job), std::optional{true});
    EXPECT_LT(station.clock.now() - start, kGrace);
  });
}

// A poll's answer names no job: when the poll is given up, the push behind its late answer is owed all the same, and
// a later job with the same number does not take it.
TEST_P(OwedRules, APollGivenUpOwesThePushBehindItsLateAnswer) {
  station.setTimeout(kFirstWait);
  VariableJob first{id, false, 10, 0x1111};
  ASSERT_EQ(first.start(), kDone);
  cpu.inject(sim::fault::late(kLate), isPollAnswer);
  cpu.inject(sim::fault::late(kLate + kFirstWait / 2), isPush);
  // The next job's own push comes behind it.
  cpu.inject(sim::fault::late(kLate * 2), isPush);
  EXPECT_EQ(first.poll(), std::nullopt);
  unsigned short number = first.job();
  call(MPI_V2_MPI_AuftragBeenden1, &number);
  station.setTimeout(kPatientTimeout);
  VariableJob next{id, false, 20, 0x2222};
  ASSERT_EQ(next.start(), kDone);
  std::optional<bool> data;
  for (int poll = 0; poll < 3 && !data; ++poll) {
    data = next.poll();
  }
  EXPECT_EQ(data, std::optional{true});
}

// A Brenta server that reports its time-out as a failure: what a settle leaves past its grace is no later job's.
TEST_P(OwedRules, ASettleThatFailsByItsTimeOutLeavesNothingPastItsGrace) {
  auto* brenta = dynamic_cast<BrentaRig*>(&station.rig());
  if (brenta == nullptr) {
    GTEST_SKIP() << "only a Brenta server reports time-outs so";
  }
  brenta->server.failsWhenSilent = true;
  station.setTimeout(kShortTimeout);
  cpu.inject(sim::fault::drop(), isPush);
  EXPECT_FALSE(singleShot(10, 0x1111).succeeded);
  // The next job's settle runs into the end of the grace.
  station.clock.advance(kGrace - 100ms);
  expectTheNextShotsRight();
}

INSTANTIATE_TEST_SUITE_P(, OwedRules, testing::ValuesIn(owedTransports()), testing::PrintToStringParamName());
INSTANTIATE_TEST_SUITE_P(, ContinuousJobs, testing::ValuesIn(owedTransports()), testing::PrintToStringParamName());

}  // namespace
}  // namespace tq4::test
