// A telegram that the PC does not take as it comes: garbled on the line, sent again, past its grace, or announced with
// more than one STX. At most the job during which it comes fails; the next is right, without connecting again.
#include <chrono>

#include "harness/job_records.h"
#include "transport/serial/adapter.h"
#include "transport/serial/link.h"

namespace tq4::test {
namespace {

using namespace std::chrono_literals;
using sim::Buffer;
namespace line_fault = sim::line_fault;

// The telegrams that go to the PC in each job.
constexpr std::size_t kAcknowledge = 0;
constexpr std::size_t kAnswer = 1;
// A single shot is announced first.
constexpr std::size_t kPush = 4;

enum class Job { Read, SingleShot, Introduction };

struct Case {
  const char* name;
  Job job;
  std::size_t telegram;
  sim::LineFault fault;
  // Instead: the CPU holds the push back so, and the host passes its grace before the next job.
  std::optional<sim::Fault> late;
};

void PrintTo(const Case& fault, std::ostream* out) { *out << fault.name; }

const Case kCases[] = {
    {"PushWithABadCheckByte", Job::SingleShot, kPush, line_fault::badCheckByte()},
    {"AnswerWithABadCheckByte", Job::Read, kAnswer, line_fault::badCheckByte()},
    {"AnswerSentAgain", Job::Read, kAnswer, line_fault::sentAgain()},
    {"PushSentAgain", Job::SingleShot, kPush, line_fault::sentAgain()},
    {"PushPastItsGrace", Job::SingleShot, kPush, {}, sim::fault::hold()},
    {"PushPastItsGraceBehindTheNextAnswer", Job::SingleShot, kPush, {}, sim::fault::holdBehindNextAnswer()},
    // The adapter's second STX crosses the PC's grant.
    {"StxEveryMillisecondBeforeAnAnswer", Job::Read, kAnswer, line_fault::stxRepeated(1ms, 1ms)},
    {"StxEveryMillisecondBeforeAShortAcknowledge", Job::Read, kAcknowledge, line_fault::stxRepeated(1ms, 1ms)},
    {"StxEvery10MillisecondsBeforeAPush", Job::SingleShot, kPush, line_fault::stxRepeated(10ms, 100ms)},
    {"StxEvery50MillisecondsBeforeAnAnswer", Job::Read, kAnswer, line_fault::stxRepeated(50ms, 200ms)},
    {"StxEvery50MillisecondsBeforeAPush", Job::SingleShot, kPush, line_fault::stxRepeated(50ms, 200ms)},
    {"TwoStxBeforeTheAnswerToTheIntroduction", Job::Introduction, 0, line_fault::stxRepeated(1ms, 1ms)},
};

bool isPush(sim::View pdu) { return pdu.size() > 15 && pdu[1] == 0x07 && (pdu[15] & 0xF0) == 0; }

// The flags hold 11 22 33 44. The parameter's second half: whether the adapter numbers the telegram after one that the
// PC gave up on from it, rather than give that number again.
class InStep : public Adapter, public testing::WithParamInterface<std::tuple<Case, bool>> {
 protected:
  InStep() {
    adapter.with([](sim::MpiBus& bus) { bus.givesNumberAgain = !std::get<1>(GetParam()); });
  }

  // The flag word at `address`, read by a single shot, whose push brings the value; its step code where it fails.
  long singleShot(unsigned short address) {
    Records<StrukturStatusSteuernVariable> list{
        {{.code = 0x0201, .address = address, .inControl = 1, .inStatus = 1, .size = 2}}};
    Buffer answer(1000);
    short length = 0;
    const Outcome outcome = outcomeOf([&](short* error) {
      return MPI_V2_MPI_AufrufStatusVarSingleShot(id, answer.data(), &length, list.data(), error, list.count());
    });
    if (outcome != kDone) {
      return outcome.result != 0 ? outcome.result : -outcome.errorWord;
    }
    MPI_V2_MPI_StatusVarDatenVomAGAuswerten(id, answer.data(), length, list.data(), 0);
    return static_cast<long>(list[0].valueRead);
  }
};

TEST_P(InStep, AtMostTheJobDuringWhichItComesFails) {
  const Case& fault = std::get<0>(GetParam());
  if (fault.late) {
    cpu.inject(*fault.late, isPush);
  } else {
    adapter.inject(fault.telegram, fault.fault);
  }
  switch (fault.job) {
    case Job::Read: {
      const int value = flag(0);
      EXPECT_TRUE(value == 0x11 || value < 0) << value;
      break;
    }
    case Job::SingleShot: {
      const long value = singleShot(0);
      EXPECT_TRUE(value == 0x1122 || value < 0) << value;
      break;
    }
    case Job::Introduction:
      EXPECT_EQ(introduce(), kDone);
      EXPECT_EQ(connect(), kDone);
      break;
  }
  if (fault.late) {
    station.clock.advance(10min);
    cpu.release();
    adapter.settle();
  }
  adapter.clearLog();

  EXPECT_EQ(flag(1), 0x22);
  EXPECT_EQ(singleShot(2), 0x3344);
  EXPECT_EQ(flag(3), 0x44);
  EXPECT_EQ(singleShot(0), 0x1122);
  for (const Buffer& telegram : adapter.telegrams()) {
    EXPECT_NE(sim::wordAt(telegram, 0), 0x000D) << "connected again";
    EXPECT_NE(sim::wordAt(telegram, 0), 0x0103) << "introduced again";
  }
  EXPECT_THAT(adapter.with([](sim::MpiBus& bus) { return bus.objections; }), testing::IsEmpty());
}

// A late answer comes during the wait, and is passed over; the wait still ends when it was to end.
TEST_F(Adapter, ASettlingWaitEndsAtItsDeadlineWhateverItPassesOver) {
  constexpr std::chrono::microseconds kWait = 2 * ImpatientClock::kLeap;
  cpu.inject(sim::fault::hold());
  EXPECT_EQ(flag(0), -7);
  clock.afterLeap = [this, released = false]() mutable {
    if (!std::exchange(released, true)) {
      cpu.release();
    }
  };
  serial::AdapterLink link{connection};
  const std::chrono::microseconds start = platform::clock().now();
  EXPECT_EQ(link.receive(dialog::Expect::Owed, kWait).outcome.kind, dialog::Outcome::Silent);
  EXPECT_LT(platform::clock().now() - start, kWait + ImpatientClock::kLeap);
  EXPECT_THAT(adapter.telegrams(), testing::Contains(IsHex("00 0C 14 05 B0 01 01")));
  EXPECT_EQ(flag(1), 0x22);
}

INSTANTIATE_TEST_SUITE_P(Faults, InStep, testing::Combine(testing::ValuesIn(kCases), testing::Bool()),
                         [](const testing::TestParamInfo<InStep::ParamType>& param) {
                           return std::string{std::get<0>(param.param).name} +
                                  (std::get<1>(param.param) ? "NumberedOn" : "NumberGivenAgain");
                         });

}  // namespace
}  // namespace tq4::test
