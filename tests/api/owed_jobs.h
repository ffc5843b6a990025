// What the tests of a slow CPU's owed telegrams share: how late it is, and the jobs of a host, each judged by whether
// what it got is its own.
#pragma once

#include <algorithm>
#include <chrono>
#include <functional>
#include <numeric>
#include <string_view>
#include <vector>

#include "api/download_forms.h"
#include "api/programs.h"
#include "api/services.h"
#include "harness/job_records.h"
#include "tq4/mpi_a/operands.h"

namespace tq4::test {

// The first job waits this long; what it owes comes that much later, well within its grace.
constexpr std::chrono::milliseconds kFirstWait{300};
constexpr std::chrono::milliseconds kLate = kFirstWait * 2;

inline bool isPush(sim::View pdu) { return pdu.size() > 15 && pdu[1] == 0x07 && (pdu[15] & 0xF0) == 0; }

// A job of the host, told by what it may give: `right` is false where it got what belongs to another job.
struct Job {
  bool succeeded;
  bool right;
};

// A download that failed leaves nothing or all of it in the CPU.
inline Job downloadOnce(const DownloadForm& form) {
  form.forget();
  const bool succeeded = form.send() == kDone;
  const std::optional<sim::Buffer> held = form.held();
  return {succeeded, held ? held == form.whole : !succeeded};
}

// Every transport, with one gateway split over TCP segments: the other split column would repeat the first, at the
// cost of segmenting alone.
inline std::vector<Transport> owedTransports() {
  std::vector<Transport> all = transports();
  std::erase_if(all, [](const Transport& transport) { return std::string_view{transport.name} == "NetLinkSplit"; });
  return all;
}

// DB 1 has 40 bytes: the CPU refuses to write behind them.
constexpr unsigned short kBeyondTheDb = 100;

// Each job runs through the exports; the longest wait of a call is kept, on the library's clock, without the pauses
// that the library makes on purpose.
class HostJobs : public Services {
 protected:
  // Before each poll of a continuous job after the first, with the number of the poll.
  using BetweenPolls = std::function<void(int poll)>;

  template <typename Call>
  auto timed(Call call) {
    const auto start = station.clock.now();
    const std::size_t pausesBefore = station.clock.sleeps().size();
    auto result = call();
    const std::vector<std::chrono::microseconds>& pauses = station.clock.sleeps();
    const auto paused = std::accumulate(pauses.begin() + static_cast<std::ptrdiff_t>(pausesBefore), pauses.end(),
                                        std::chrono::microseconds{0});
    longestCall = std::max(longestCall, station.clock.now() - start - paused);
    return result;
  }

  template <typename Export, typename... Arguments>
  Outcome timedCall(Export function, Arguments&&... arguments) {
    return timed([&] { return call(function, std::forward<Arguments>(arguments)...); });
  }

  Job readByte(std::uint16_t address, std::uint8_t expected) {
    std::uint8_t value = 0;
    std::uint16_t error = kUntouched;
    const bool read = timed([&] { return MPI_A_ReadDBByte(id, address, 1, &value, 1, &error); });
    return {read, !read || value == expected};
  }

  Job writeByte(std::uint16_t db, std::uint16_t address, std::uint8_t value) {
    std::uint16_t error = kUntouched;
    const bool written = timed([&] { return MPI_A_WriteDBByte(id, address, 1, &value, db, &error); });
    const bool exists = db == 1;
    return {written, !written || (exists && cpu.read({sim::Area::Db, address, db}, 1)[0] == value)};
  }

  Job singleShot(unsigned short address, unsigned short expected) {
    Records<Variable> list{{variable(0x0201, address, 2)}};
    sim::Buffer answer(1000);
    short length = 0;
    const Outcome outcome = timed([&] {
      return outcomeOf([&](short* error) {
        return MPI_V2_MPI_AufrufStatusVarSingleShot(id, answer.data(), &length, list.data(), error, list.count());
      });
    });
    if (outcome != kDone) {
      return {false, true};
    }
    MPI_V2_MPI_StatusVarDatenVomAGAuswerten(id, answer.data(), length, list.data(), 0);
    return {true, list[0].valueRead == expected};
  }

  // Writes a byte of DB 1 once; the CPU refuses to write behind the DB.
  Job controlShot(unsigned short address, std::uint8_t value) {
    Records<Variable> list{{variable(0x7101, address, 1, value, 1)}};
    sim::Buffer answer(1000);
    short length = 0;
    const Outcome outcome = timed([&] {
      return outcomeOf([&](short* error) {
        return MPI_V2_MPI_AufrufSteuernVarSingleShot(id, answer.data(), &length, list.data(), error, list.count());
      });
    });
    if (outcome != kDone) {
      return {false, true};
    }
    MPI_V2_MPI_SteuernVarDatenVomAGAuswerten(id, answer.data(), length, list.data());
    return {true, isOwnVerdict(list[0], address, value)};
  }

  // Starts a continuous job, polls it until its push comes or `polls` are done, and ends it. `isRight` judges its
  // answer.
  template <typename Start, typename Poll>
  Job continuousJob(Start start, Poll poll, Records<Variable>& list, int polls,
                    const std::function<bool(sim::Buffer&, short)>& isRight, const BetweenPolls& between = {}) {
    unsigned short job = 0;
    if (timed([&] {
          return outcomeOf([&](short* error) { return start(id, list.data(), 2, 0, &job, error, list.count()); });
        }) != kDone) {
      return {false, true};
    }
    sim::Buffer answer(1000);
    short length = 0;
    Job result{false, true};
    for (int time = 0; time < polls && !result.succeeded; ++time) {
      if (time > 0 && between) {
        between(time);
      }
      int pending = -1;
      const Outcome outcome = timed([&] {
        return outcomeOf([&](short* error) { return poll(id, answer.data(), &length, job, &pending, error); });
      });
      if (outcome.result != 0 || outcome.errorWord != 0 || pending != 0) {
        continue;
      }
      result = {true, isRight(answer, length)};
    }
    timedCall(MPI_V2_MPI_AuftragBeenden1, &job);
    return result;
  }

  Job watch(unsigned short address, unsigned short expected, int polls, const BetweenPolls& between = {}) {
    Records<Variable> list{{variable(0x0201, address, 2)}};
    return continuousJob(
        MPI_V2_MPI_EinleitungStatusVarKontinuierlich,
        [](int plc, unsigned char* answer, short* length, unsigned short job, int* pending, short* error) {
          return MPI_V2_MPI_StatusVarKontinuierlichAufrufen(plc, answer, length, job, pending, error);
        },
        list, polls,
        [&](sim::Buffer& answer, short length) {
          MPI_V2_MPI_StatusVarDatenVomAGAuswerten(id, answer.data(), length, list.data(), 0);
          return list[0].valueRead == expected;
        },
        between);
  }

  Job control(unsigned short db, unsigned short address, std::uint8_t value, int polls,
              const BetweenPolls& between = {}) {
    Records<Variable> list{{variable(0x7101, address, 1, value, db)}};
    return continuousJob(
        MPI_V2_MPI_EinleitungSteuernVarKontinuierlich,
        [](int plc, unsigned char* answer, short* length, unsigned short job, int* pending, short* error) {
          return MPI_V2_MPI_SteuernVarKontinuierlichAufrufen(plc, answer, length, job, pending, 0, error);
        },
        list, polls,
        [&](sim::Buffer& answer, short length) {
          MPI_V2_MPI_SteuernVarDatenVomAGAuswerten(id, answer.data(), length, list.data());
          return isOwnVerdict(list[0], address, value);
        },
        between);
  }

  // Reads the B stack of a CPU that stopped `depth` calls deep.
  Job bStack(std::uint16_t depth) {
    stopInside(cpu, depth);
    Records<BStackDatenStruct> entries{std::vector<BStackDatenStruct>(61)};
    short count = 0;
    if (timedCall(MPI_V2_MPI_GetBStackDatenVomAG, entries.data(), &count) != kDone) {
      return {false, true};
    }
    bool right = count == depth + 1;
    for (std::uint16_t index = 0; index < depth && right; ++index) {
      right = testing::Matches(testing::ElementsAre(0x0C, 0, depth - index))(entries[index].blockId);
    }
    return {true, right};
  }

  // Watches FC 5 while the CPU executes its first statement with this value in accumulator 1.
  Job blockStatus(bool newForm, TQ4_ULONG accumulator, int polls, const BetweenPolls& between = {}) {
    cpu.with([&](sim::State& state) {
      state.executedStatements = {{0x10, {.statusWord = 0x106, .accumulator1 = accumulator}}};
    });
    WatchedBlock block{id, newForm};
    if (timed([&] { return block.start(); }) != kDone) {
      return {false, true};
    }
    Job result{false, true};
    for (int time = 0; time < polls && !result.succeeded; ++time) {
      if (time > 0 && between) {
        between(time);
      }
      if (timed([&] { return block.poll(); }) == kDone) {
        result = {true, block.statements[0].accumulator1 == accumulator};
      }
    }
    timedCall(MPI_V2_MPI_AuftragBeenden1, &block.job);
    return result;
  }

  Job download(const DownloadForm& form) {
    return timed([&] { return downloadOnce(form); });
  }

  std::chrono::microseconds longestCall{0};

 private:
  // A byte of DB 1 that the CPU took, or one behind it that it refused.
  bool isOwnVerdict(const Variable& variable, unsigned short address, std::uint8_t value) {
    const bool taken = variable.notAvailable == 0;
    return taken == (address < kBeyondTheDb) && (!taken || cpu.read({sim::Area::Db, address, 1}, 1)[0] == value);
  }
};

}  // namespace tq4::test
