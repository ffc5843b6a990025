// Orders of a slow CPU's telegrams in which the one that is still owed for an earlier job, or that belongs to a running
// job, arrives just where a later job waits for its own: it comes twice, behind a retry's answer, or under the number
// of a job whose push is due. No job may take it for its own, and the next job of the kind is right.
#include <chrono>
#include <functional>
#include <string_view>

#include "api/download_forms.h"
#include "api/owed_jobs.h"
#include "api/programs.h"
#include "api/services.h"
#include "harness/job_records.h"

namespace tq4::test {
namespace {

using sim::Area;
using sim::Buffer;
using sim::Fault;
using sim::PduPredicate;
using sim::View;

// The acknowledgement of a request to download.
bool isDownloadAccepted(View pdu) { return pdu.size() > 12 && pdu[1] == 0x03 && pdu[12] == 0x1A; }

// With job numbers given from the lowest free one, a running status job is 0x0202 and a single shot beside it 0x0203.
constexpr std::uint8_t kRunningJob = 0x02;
constexpr std::uint8_t kSingleShotBesideIt = 0x03;
// The single shot's answer and push, as a CPU sends them that numbers it like the running job.
bool isOfTheSingleShot(View pdu) {
  return pdu.size() > 17 && pdu[1] == 0x07 && pdu[16] == 0x02 && pdu[17] == kSingleShotBesideIt;
}

struct Trap {
  Fault fault;
  PduPredicate when;
};

// The first job fails with something owed; the next one, run twice, meets what is owed on its way.
struct Row {
  std::string name;
  std::vector<Trap> firstFaults;
  std::function<Job()> first;
  // For the next job's first run, armed once the first job is over.
  std::vector<Trap> nextFaults;
  std::function<Job()> next;
  std::function<void()> tidy = [] {};
};

// A continuous status job on one flag word.
struct Watch {
  explicit Watch(unsigned short address) : list{{variable(0x0201, address, 2)}} {}

  Records<Variable> list;
  unsigned short job = 0;
};

class OwedCases : public HostJobs {
 protected:
  OwedCases() {
    // Nothing then tells an earlier job's telegrams from those of the next by their number.
    cpu.with([](sim::State& state) {
      state.reusesJobNumbers = true;
      state.takesBlocksOfAnyLength = true;
    });
    cpu.write({Area::Flags, 10}, hex("1111"));
    cpu.write({Area::Flags, 20}, hex("2222"));
  }

  bool start(Watch& watch) {
    return outcomeOf([&](short* error) {
             return MPI_V2_MPI_EinleitungStatusVarKontinuierlich(id, watch.list.data(), 2, 0, &watch.job, error,
                                                                 watch.list.count());
           }) == kDone;
  }

  // Polls until the push has come, at most `polls` times.
  Job poll(Watch& watch, unsigned short expected, int polls) {
    Buffer answer(1000);
    short length = 0;
    for (int time = 0; time < polls; ++time) {
      int pending = -1;
      if (call(MPI_V2_MPI_StatusVarKontinuierlichAufrufen, answer.data(), &length, watch.job, &pending) == kDone &&
          pending == 0) {
        MPI_V2_MPI_StatusVarDatenVomAGAuswerten(id, answer.data(), length, watch.list.data(), 0);
        return {true, watch.list[0].valueRead == expected};
      }
    }
    return {false, true};
  }

  void end(Watch& watch) { call(MPI_V2_MPI_AuftragBeenden1, &watch.job); }

  void inject(const std::vector<Trap>& traps) {
    for (const Trap& trap : traps) {
      cpu.inject(trap.fault, trap.when);
    }
  }

  void run(const Row& row) {
    SCOPED_TRACE(row.name);
    station.setTimeout(kFirstWait);
    inject(row.firstFaults);
    const Job first = row.first();
    EXPECT_FALSE(first.succeeded);
    EXPECT_TRUE(first.right);
    station.setTimeout(kPatientTimeout);
    inject(row.nextFaults);
    for (int time = 0; time < 2; ++time) {
      const Job next = row.next();
      EXPECT_TRUE(next.right) << time;
      EXPECT_TRUE(next.succeeded) << time;
    }
    row.tidy();
    EXPECT_EQ(cpu.armedFaults(), 0U);
  }
};

TEST_P(OwedCases, NoJobTakesWhatTheCpuSendsForAnother) {
  std::vector<Row> rows;

  // A job is polled and its push is due; the CPU gives a single shot the job's number, and pushes both at once.
  Watch running{10};
  rows.push_back({.name = "a single shot numbered like a running job",
                  .firstFaults = {{sim::fault::setByte(17, kRunningJob), isOfTheSingleShot},
                                  {sim::fault::setByte(17, kRunningJob), isOfTheSingleShot}},
                  .first =
                      [&] {
                        cpu.holdPushes(true);
                        EXPECT_TRUE(start(running));
                        EXPECT_FALSE(poll(running, 0x1111, 1).succeeded);
                        cpu.with([](sim::State& state) { state.nextJobReleasesPushes = true; });
                        return singleShot(20, 0x2222);
                      },
                  .next =
                      [&] {
                        const Job polled = poll(running, 0x1111, 3);
                        const Job shot = singleShot(20, 0x2222);
                        return Job{polled.succeeded && shot.succeeded, polled.right && shot.right};
                      },
                  .tidy = [&] { end(running); }});

  // The CPU answers the request after the host has given it up, and is as slow with every download's first job: a retry
  // sent at once meets the abandoned download's first job behind its own answer. A block download waits too long for
  // that over some transports.
  DownloadForms forms{GetParam(), id, cpu};
  for (const DownloadForm& form : forms.all()) {
    const std::string_view name{form.name};
    if ((name == "block" && !form.outwaitsAnyTimeout) || name == "program") {
      rows.push_back(
          {.name = std::string{"a retried download: "} + form.name,
           .firstFaults = {{sim::fault::late(kLate), isDownloadAccepted}, {sim::fault::late(kLate), cpuJob()}},
           .first = [held = &form] { return downloadOnce(*held); },
           .nextFaults = {{sim::fault::late(kLate), cpuJob()}},
           .next = [held = &form] { return downloadOnce(*held); }});
    }
  }

  for (const Row& row : rows) {
    run(row);
  }
}

INSTANTIATE_TEST_SUITE_P(, OwedCases, testing::ValuesIn(owedTransports()), testing::PrintToStringParamName());

}  // namespace
}  // namespace tq4::test
