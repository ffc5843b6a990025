// What a telegram's own numbers tell: a part, a job or a push that comes again is passed over or answered again, and
// one that is missing fails what needed it.
#include "api/download_forms.h"
#include "api/programs.h"
#include "core/outstanding_telegrams.h"
#include "harness/job_records.h"

namespace tq4::test {
namespace {

using sim::Buffer;
using testing::ElementsAre;
namespace fault = sim::fault;

bool isStackPush(sim::View pdu) { return pdu.size() > 16 && pdu[1] == 0x07 && pdu[15] == 0x01 && pdu[16] == 0x04; }

// The n-th push of a stack, counted from 0.
sim::PduPredicate stackPush(int skip) {
  return [skip](sim::View pdu) mutable { return isStackPush(pdu) && skip-- == 0; };
}

// The CPU gives the parts the number of the first answer; one that counts them on is shown by numbering the pushes.
sim::Fault numbered(std::uint8_t number, sim::Fault fault = {}) {
  fault.rewritePdu = [number](Buffer& push) { push.at(17) = number; };
  return fault;
}

TEST_P(Services, ABlockStackTakesEachPartOnceAndFailsWithoutOne) {
  constexpr std::uint16_t kDepth = 30;  // an answer and two pushes
  struct Case {
    const char* what;
    std::vector<sim::Fault> pushes;  // a fault for each, from the first
    bool whole;
  };
  const Case cases[] = {
      {"the first push comes twice", {fault::repeat()}, true},
      {"the last push comes twice", {{}, fault::repeat()}, true},
      {"counted on: the first push comes twice", {numbered(2, fault::repeat()), numbered(3)}, true},
      {"counted on: the last push comes twice", {numbered(2), numbered(3, fault::repeat())}, true},
      {"counted on: the first push is missing", {fault::drop(), numbered(3)}, false},
  };
  Records<BStackDatenStruct> entries{std::vector<BStackDatenStruct>(61)};
  stopInside(cpu, kDepth);
  for (const Case& test : cases) {
    SCOPED_TRACE(test.what);
    short count = 0;
    for (int push = 0; push < static_cast<int>(test.pushes.size()); ++push) {
      cpu.inject(test.pushes[push], stackPush(push));
    }
    station.setTimeout(test.whole ? kPatientTimeout : kShortTimeout);
    const Outcome outcome = call(MPI_V2_MPI_GetBStackDatenVomAG, entries.data(), &count);
    if (test.whole) {
      EXPECT_EQ(outcome, kDone);
      EXPECT_EQ(count, kDepth + 1);
    } else {
      EXPECT_LT(outcome.result, 0);
    }
    EXPECT_EQ(cpu.armedFaults(), 0U);
    station.setTimeout(kPatientTimeout);
    // The next stack is whole.
    ASSERT_EQ(call(MPI_V2_MPI_GetBStackDatenVomAG, entries.data(), &count), kDone);
    EXPECT_EQ(count, kDepth + 1);
  }
}

// A copy that the network held back comes behind a later job, where its reference still tells which part it asks for.
TEST_P(Services, ADownloadAnswersAJobThatComesAgainLaterWithItsPart) {
  DownloadForms forms{GetParam(), id, cpu};
  for (const DownloadForm& form : forms.all()) {
    for (const int later : {1, 2}) {
      SCOPED_TRACE(std::string{form.name} + ": behind job " + std::to_string(later));
      form.forget();
      cpu.inject(fault::repeatOnRelease(), cpuJob(0));
      cpu.inject(fault::rewriteFrame([this](Buffer&) { cpu.release(); }), cpuJob(later));
      EXPECT_EQ(form.send(), kDone);
      EXPECT_EQ(form.held(), form.whole);
      EXPECT_EQ(cpu.armedFaults(), 0U);
      EXPECT_EQ(form.send(), kDone);
    }
  }
}

// A stack whose last push never comes owes it: the next stack waits for it as long as its grace, and no longer.
class OwedOnce : public Services {};

INSTANTIATE_TEST_SUITE_P(, OwedOnce, testing::ValuesIn(transports()), testing::PrintToStringParamName());

TEST_P(OwedOnce, AMissingPartCostsTheNextStackItsGraceOnce) {
  Records<BStackDatenStruct> entries{std::vector<BStackDatenStruct>(61)};
  short count = 0;
  stopInside(cpu, 30);
  cpu.inject(fault::drop(), stackPush(1));
  station.setTimeout(kShortTimeout);
  EXPECT_LT(call(MPI_V2_MPI_GetBStackDatenVomAG, entries.data(), &count).result, 0);
  station.setTimeout(kPatientTimeout);
  const auto start = station.clock.now();
  EXPECT_EQ(call(MPI_V2_MPI_GetBStackDatenVomAG, entries.data(), &count), kDone);
  const auto waited = station.clock.now() - start;
  EXPECT_GE(waited, OutstandingTelegrams::kLeastGrace - kShortTimeout);
  EXPECT_LT(waited, OutstandingTelegrams::kLeastGrace + kShortTimeout);
}

}  // namespace
}  // namespace tq4::test
