// One CPU whose telegrams meet fates drawn at random, over every transport. A schedule is a row of the host's jobs of
// every kind, each with a value of its own in the CPU, and for one telegram of each a fate within what a CPU may do:
// on time, late within its grace, missing, repeated, garbled, sent again or announced more than once on a serial line,
// out of order, overtaken by the next job's request, and, once in a while, later than its grace; between the jobs the
// host idles, connects again, or resets the counters. No job may succeed with what belongs to another, no download may
// leave another image, after a fault at most the job that met it fails (after a repeated push without numbers, the
// next one; a repeated part, push or CPU job none), and no call waits longer than a grace and its own time-out (a send
// to the card, as many time-outs as it waits for a job of the CPU's), on the library's clock and without its
// deliberate pauses. While the host idles, the CPU's time runs on with the library's clock, so that what is late
// within its grace comes within it.
//
// A failure names its seed, schedule and steps. To run it again:
//   TQ4_RANDOM_SEED=<seed> TQ4_RANDOM_FIRST=<schedule> TQ4_RANDOM_SCHEDULES=1 services_test
//       --gtest_filter='RandomCpu.*/<transport>'
// TQ4_RANDOM_SEED defaults to 1, and `time` draws one. TQ4_RANDOM_SCHEDULES runs that many schedules from
// TQ4_RANDOM_FIRST (default 0), by default enough for every kind to come first in one and every fate second;
// TQ4_RANDOM_SECONDS runs schedules for that long instead. A schedule stops at its first wrong step; the test goes on
// with the next schedule and counts those that failed. With TQ4_RANDOM_TRACE set, the library writes its trace file
// into the current folder.
#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <random>
#include <sstream>
#include <string>

#include "api/owed_jobs.h"
#include "core/outstanding_telegrams.h"
#include "harness/rigs/hosted_rigs.h"
#include "harness/rigs/serial_rig.h"
#include "transport/tcp/brenta/link.h"

namespace tq4::test {
namespace {

using namespace std::chrono_literals;
using sim::Area;
using sim::View;
using std::chrono::milliseconds;

constexpr auto kGrace = std::chrono::duration_cast<milliseconds>(OutstandingTelegrams::kLeastGrace);
// A job whose telegrams are on time waits this long at most; they come at once over a loopback or a pty.
constexpr milliseconds kSteadyTimeout{2000};
// A job that meets a fault waits this long: what is late is later than that, by at most as long again.
constexpr milliseconds kFaultedTimeout{100};
// What a call takes beside its waits, on a loaded machine.
constexpr milliseconds kOwnWork{1000};
constexpr int kSteps = 10;

enum class Kind {
  Read,
  Write,
  RefusedWrite,
  StatusShot,
  ControlShot,
  Watch,
  Control,
  BlockStatus,
  NewBlockStatus,
  BStack,
  Download
};
constexpr const char* kKindNames[] = {
    "flat read", "flat write", "refused flat write", "status single shot", "control single shot",
    "status",    "control",    "block status",       "new block status",   "B stack",
    "download"};

enum class Fate {
  OnTime,
  Late,           // past its job's time-out, within its grace
  LateNearGrace,  // and the host idles until its grace is nearly over
  Missing,        // and the host idles its grace out
  MissingAtOnce,  // and the host goes on at once
  Repeated,       // twice in a row
  RepeatedLate,   // twice, late
  Garbled,        // a bad check byte in its serial frame, and the host idles its grace out
  GarbledAtOnce,  // and the host goes on at once
  OutOfOrder,     // behind the answer to the next request, which the host makes at once
  PastGrace,      // behind the answer to the next request, after the host idled its grace out
  // A single shot's answer comes just before that of the next request, and its push later still, holding up what
  // follows it; the next job is impatient too.
  Overtaken,
  SentAgain,  // by the PC adapter, once more with its number, after the PC has acknowledged it
  Announced,  // by the PC adapter with several STX, at the pace of the PC's grants
};
constexpr const char* kFateNames[] = {"on time",
                                      "late",
                                      "late near its grace",
                                      "missing",
                                      "missing, the host goes on at once",
                                      "repeated",
                                      "repeated late",
                                      "garbled",
                                      "garbled, the host goes on at once",
                                      "out of order",
                                      "past its grace",
                                      "overtaken",
                                      "sent again on the line",
                                      "announced by four STX"};

// Which of the job's telegrams meets the fate.
enum class Aim { Answer, Push, CpuJob };
constexpr const char* kAimNames[] = {"answer", "push", "CPU job"};

enum class Then { Nothing, Idle, Reconnect, ConnectAgain, CounterReset, AnotherJob };
constexpr const char* kThenNames[] = {
    "", "idles", "reconnects", "connects again on the live link", "resets the counters", "reads the clock"};

struct Step {
  Kind kind;
  Fate fate;
  Aim aim;
  // The push, part or CPU job that it strikes, counted from 0.
  int index;
  milliseconds delay;
  // The host waits with its steady time-out, whatever the job before met.
  bool patient;
  Then then;
  milliseconds idle;
  // The job's own value; for a download the form, for a B stack its depth.
  unsigned tag;
  unsigned short address;
};

struct Schedule {
  unsigned long long seed;
  int index;
  // Whether the CPU gives each job a number of its own.
  bool numbered;
  // Brenta: whether the server fails every empty wait.
  bool failsWhenSilent;
  bool adapter;
  // The PC adapter: whether it numbers the telegram that follows one the PC has given up on, rather than give that
  // number again.
  bool numbersOn;
  std::vector<Step> steps;
};

std::ostream& operator<<(std::ostream& out, const Step& step) {
  out << kKindNames[static_cast<int>(step.kind)] << " #" << step.tag << " @" << step.address << ", "
      << kAimNames[static_cast<int>(step.aim)] << ' ' << step.index << ' ' << kFateNames[static_cast<int>(step.fate)];
  if (step.fate != Fate::OnTime) {
    out << " (" << step.delay.count() << " ms)";
  }
  if (step.then != Then::Nothing) {
    out << "; then " << kThenNames[static_cast<int>(step.then)];
    if (step.then == Then::Idle) {
      out << ' ' << step.idle.count() << " ms";
    }
  }
  return out;
}

std::string describe(const Schedule& schedule) {
  std::ostringstream out;
  out << "seed " << schedule.seed << ", schedule " << schedule.index << (schedule.numbered ? ", numbered" : "")
      << (schedule.failsWhenSilent ? ", every empty wait fails" : "")
      << (schedule.numbersOn ? ", the adapter numbers on" : "") << ":";
  int number = 0;
  for (const Step& step : schedule.steps) {
    out << "\n  " << ++number << ". " << step;
  }
  return out.str();
}

unsigned long long environmentNumber(const char* name, unsigned long long fallback) {
  const char* text = std::getenv(name);
  if (text == nullptr || *text == 0) {
    return fallback;
  }
  if (std::string_view{text} == "time") {
    return static_cast<unsigned long long>(std::chrono::system_clock::now().time_since_epoch().count());
  }
  return std::strtoull(text, nullptr, 10);
}

// What a transport offers the generator.
struct Offer {
  std::vector<Kind> kinds;
  std::vector<Fate> fates;
  std::vector<Then> thens;
  // Download forms by index, and those that may only go on time.
  std::vector<unsigned> forms;
  std::vector<bool> onTimeOnly;
  bool brenta;
  bool adapter;
};

class Generator {
 public:
  Generator(const Offer& offer, unsigned long long seed, int index)
      : offer_{offer}, random_{seed * 0x9E3779B97F4A7C15ULL + static_cast<unsigned long long>(index)} {
    schedule_.seed = seed;
    schedule_.index = index;
  }

  Schedule draw() {
    schedule_.numbered = chance(2);
    schedule_.failsWhenSilent = offer_.brenta && chance(2);
    schedule_.adapter = offer_.adapter;
    schedule_.numbersOn = offer_.adapter && chance(2);
    unsigned depth = 0;
    // A CPU has slow spells: a few jobs of one kind in a row are late, or each single shot overtaken by the next, and
    // the one behind them is on time.
    int spell = 0;
    Kind spellKind{};
    Fate spellFate{};
    for (int number = 0; number < kSteps; ++number) {
      Step step{};
      if (spell == 0 && chance(4)) {
        spell = static_cast<int>(between(2, 3));
        spellFate = chance(2) ? Fate::Overtaken : Fate::Late;
        spellKind =
            spellFate == Fate::Overtaken ? (chance(2) ? Kind::StatusShot : Kind::ControlShot) : pick(offer_.kinds);
      }
      // And every third schedule a CPU that answers two single shots in a row only behind the next request.
      if (number == 3 && schedule_.index % 3 == 1) {
        spell = 3;
        spellFate = Fate::Overtaken;
        spellKind = Kind::StatusShot;
      }
      step.kind = spell > 0 ? spellKind : pick(offer_.kinds);
      // So that a few schedules see every kind and every fate.
      if (number == 0) {
        step.kind = offer_.kinds[static_cast<std::size_t>(schedule_.index) % offer_.kinds.size()];
      }
      step.tag = static_cast<unsigned>(schedule_.index * kSteps + number) % 200 + 17;
      step.fate = chance(4) ? Fate::OnTime : drawFate();
      step.aim = chance(2) ? Aim::Answer : Aim::Push;
      if (spell > 0) {
        step.fate = --spell > 0 ? spellFate : Fate::OnTime;
        step.aim = chance(3) ? Aim::Push : Aim::Answer;
        step.patient = spell == 0;
      }
      if (number == 1) {
        step.fate = offer_.fates[static_cast<std::size_t>(schedule_.index) % offer_.fates.size()];
      }
      step.index = 0;
      switch (step.kind) {
        case Kind::Read:
        case Kind::Write:
        case Kind::RefusedWrite: step.aim = Aim::Answer; break;
        case Kind::BStack:
          // Thirty calls deep, two pushes follow the answer.
          depth = depth == 30 ? 12 : (chance(2) ? 30 : 12 + number);
          step.tag = depth;
          step.index = depth == 30 ? number % 2 : 0;
          if (depth != 30) {
            step.aim = Aim::Answer;
          }
          break;
        case Kind::Download: {
          const std::size_t form = between(0, offer_.forms.size() - 1);
          step.tag = offer_.forms[form];
          step.aim = Aim::CpuJob;
          // Three parts, and the job that ends the download.
          step.index = static_cast<int>(between(0, 3));
          if (offer_.onTimeOnly[form]) {
            step.fate = Fate::OnTime;
          }
          break;
        }
        default: break;
      }
      if (isContinuous(step.kind) && step.fate == Fate::MissingAtOnce) {
        step.fate = Fate::Missing;
      }
      if (step.fate == Fate::Overtaken && !isSingleShot(step.kind)) {
        step.fate = Fate::Late;
      }
      step.delay = milliseconds{between(kFaultedTimeout.count() * 3 / 2, kFaultedTimeout.count() * 3)};
      if (step.fate == Fate::Overtaken) {
        // Its push holds up the next job's answer past that job's wait, and comes within its own grace. In a spell,
        // each push comes later than the one before, so that it follows the answer held for the next request.
        step.delay = milliseconds{between(kFaultedTimeout.count() * 3, kFaultedTimeout.count() * 5)};
        if (!schedule_.steps.empty() && schedule_.steps.back().fate == Fate::Overtaken) {
          step.delay = std::max(step.delay, schedule_.steps.back().delay + kFaultedTimeout * 2);
        }
      }
      step.address = static_cast<unsigned short>(10 * between(1, 3));
      if (step.kind == Kind::ControlShot || step.kind == Kind::Control) {
        if (chance(4)) {
          step.address = kBeyondTheDb;
        }
      }
      // What is on its way when the host connects anew or resets the counters tells most.
      const bool onItsWay = step.fate == Fate::Late || step.fate == Fate::RepeatedLate || step.fate == Fate::OutOfOrder;
      step.then = chance(onItsWay ? 4 : 2) ? Then::Nothing : pick(offer_.thens);
      // A spell runs on without a pause, up to the job behind it.
      if (spell > 0) {
        step.then = Then::Nothing;
      }
      step.idle = milliseconds{between(0, kGrace.count())};
      schedule_.steps.push_back(step);
    }
    return schedule_;
  }

  static bool isSingleShot(Kind kind) { return kind == Kind::StatusShot || kind == Kind::ControlShot; }
  static bool isContinuous(Kind kind) {
    return kind == Kind::Watch || kind == Kind::Control || kind == Kind::BlockStatus || kind == Kind::NewBlockStatus;
  }

 private:
  // A telegram that never comes while the host goes on at once costs the next job a grace of real time: those come
  // second in a schedule in their turn, and seldom else.
  Fate drawFate() {
    const Fate fate = pick(offer_.fates);
    const bool costsAGrace = fate == Fate::MissingAtOnce || fate == Fate::GarbledAtOnce;
    return costsAGrace && !chance(4) ? pick(offer_.fates) : fate;
  }

  bool chance(int oneIn) { return between(1, static_cast<std::size_t>(oneIn)) == 1; }
  std::size_t between(std::size_t lowest, std::size_t highest) {
    return std::uniform_int_distribution<std::size_t>{lowest, highest}(random_);
  }
  template <typename Value>
  Value pick(const std::vector<Value>& values) {
    return values[between(0, values.size() - 1)];
  }

  const Offer& offer_;
  std::mt19937_64 random_;
  Schedule schedule_;
};

bool isUserDataAnswer(View pdu) { return pdu.size() > 16 && pdu[1] == 0x07 && (pdu[15] & 0xF0) == 0x80; }
bool isAckData(View pdu) { return pdu.size() > 1 && pdu[1] == 0x03; }
bool isStackAnswer(View pdu) { return isUserDataAnswer(pdu) && pdu[16] == 0x04; }

// Counts from 0 the PDUs for which `what` holds.
sim::PduPredicate nth(sim::PduPredicate what, int skip) {
  return [what = std::move(what), skip](View pdu) mutable { return what(pdu) && skip-- == 0; };
}

class RandomCpu : public HostJobs {
 protected:
  RandomCpu() {
    cpu.stopLogging();
    cpu.putDb(1, sim::Buffer(40));
    cpu.putBlock(sim::makeBlock({sim::BlockType::FC, 5}, pattern(40)));
  }

  Offer offer() {
    Offer offer;
    offer.brenta = GetParam().kind == TQ4_BRENTA_SERIAL;
    offer.adapter = GetParam().kind == TQ4_PC_ADAPTER;
    offer.kinds = {Kind::Read,  Kind::Write,   Kind::RefusedWrite, Kind::StatusShot, Kind::ControlShot,
                   Kind::Watch, Kind::Control, Kind::BlockStatus,  Kind::BStack,     Kind::Download};
    if (offers(Service::NewBlockStatus)) {
      offer.kinds.push_back(Kind::NewBlockStatus);
    }
    offer.fates = {Fate::Late,         Fate::LateNearGrace, Fate::Missing,    Fate::Missing,  Fate::Repeated,
                   Fate::RepeatedLate, Fate::OutOfOrder,    Fate::OutOfOrder, Fate::PastGrace};
    offer.fates.push_back(Fate::MissingAtOnce);
    offer.fates.insert(offer.fates.end(), 2, Fate::Overtaken);
    if (offer.adapter) {
      offer.fates.insert(offer.fates.end(), {Fate::Garbled, Fate::GarbledAtOnce, Fate::SentAgain, Fate::Announced});
    }
    offer.thens = {Then::Idle, Then::Reconnect, Then::AnotherJob};
    // The hosted libraries refuse a connect over a line that is connected.
    if (GetParam().kind != TQ4_BRENTA_SERIAL && GetParam().kind != TQ4_S7ONLINE) {
      offer.thens.push_back(Then::ConnectAgain);
    }
    if (offers(Service::CounterResetAlone)) {
      offer.thens.push_back(Then::CounterReset);
    }
    for (unsigned form = 0; form < forms_.all().size(); ++form) {
      if (!forms_.all()[form].variant) {
        offer.forms.push_back(form);
        offer.onTimeOnly.push_back(forms_.all()[form].outwaitsAnyTimeout);
      }
    }
    return offer;
  }

  static bool announcesPushes(Kind kind) {
    return kind != Kind::Read && kind != Kind::Write && kind != Kind::RefusedWrite && kind != Kind::Download;
  }

  // Arms the fault of the step for the telegram that it aims at.
  void arm(const Step& step) {
    sim::PduPredicate aim;
    switch (step.aim) {
      case Aim::Answer:
        aim = step.kind == Kind::BStack ? sim::PduPredicate{isStackAnswer}
              : step.kind == Kind::Read || step.kind == Kind::Write || step.kind == Kind::RefusedWrite
                  ? sim::PduPredicate{isAckData}
                  // A continuous job's first answer is to its start, the next to its first poll.
                  : nth(isUserDataAnswer, Generator::isContinuous(step.kind) ? 1 : 0);
        break;
      case Aim::Push: aim = nth(isPush, step.index); break;
      case Aim::CpuJob: aim = cpuJob(step.index); break;
    }
    // A CPU sends the pushes behind the answer that announces them, however late that is.
    const bool late = step.fate == Fate::Late || step.fate == Fate::LateNearGrace || step.fate == Fate::RepeatedLate;
    if (late && step.aim == Aim::Answer && announcesPushes(step.kind)) {
      for (int push = 0; push < (step.kind == Kind::BStack ? 2 : 1); ++push) {
        cpu.inject(sim::fault::late(step.delay), nth(isPush, push));
      }
    }
    // So does it a single shot's push where the answer is held behind the next one. (Nothing tells that push, ahead
    // of its answer, from an earlier job's; a poll's push ahead of its answer is the poll's own.)
    const bool heldBack = step.fate == Fate::OutOfOrder || step.fate == Fate::PastGrace;
    if (heldBack && step.aim == Aim::Answer && Generator::isSingleShot(step.kind)) {
      cpu.inject(sim::fault::holdBehindNextAnswer(), nth(isPush, 0));
    }
    switch (step.fate) {
      case Fate::OnTime: break;
      case Fate::Late:
      case Fate::LateNearGrace: cpu.inject(sim::fault::late(step.delay), aim); break;
      case Fate::Missing:
      case Fate::MissingAtOnce: cpu.inject(sim::fault::drop(), aim); break;
      case Fate::Repeated: cpu.inject(sim::fault::repeat(), aim); break;
      case Fate::RepeatedLate: cpu.inject(sim::fault::lateTwice(step.delay), aim); break;
      case Fate::Garbled:
      case Fate::GarbledAtOnce:
        cpu.inject(sim::fault::rewriteFrame([](sim::Buffer& frame) { frame.back() ^= 0x5A; }), aim);
        break;
      case Fate::OutOfOrder:
      case Fate::PastGrace: cpu.inject(sim::fault::holdBehindNextAnswer(), aim); break;
      case Fate::Overtaken:
        cpu.inject(sim::fault::holdUntilNextRequest(), nth(isUserDataAnswer, 0));
        cpu.inject(sim::fault::delay(step.delay), nth(isPush, 0));
        break;
      case Fate::SentAgain: cpu.inject(sim::line_fault::carried(sim::line_fault::sentAgain()), aim); break;
      case Fate::Announced: cpu.inject(sim::line_fault::carried(sim::line_fault::stxRepeated(1ms, 3ms)), aim); break;
    }
  }

  // How long the host idles once the job has given its telegram up.
  static milliseconds idleAfter(const Step& step) {
    switch (step.fate) {
      case Fate::LateNearGrace: return kGrace - step.delay - 500ms;
      case Fate::Missing:
      case Fate::Garbled: return kGrace + 100ms;
      case Fate::PastGrace: return kGrace + 1000ms;
      default: return 0ms;
    }
  }

  // As the host's clock runs on while it idles, so does the CPU's.
  void idle(milliseconds time) {
    station.clock.advance(time);
    cpu.skip(time);
  }

  static milliseconds timeoutOf(const Step& step, const Step* before) {
    const bool impatient = before != nullptr && before->fate == Fate::Overtaken && !step.patient;
    return step.fate == Fate::OnTime && !impatient ? kSteadyTimeout : kFaultedTimeout;
  }

  // The longest that the job waits by its time-out. A Brenta server that fails every empty wait waits as long as the
  // library asks, whatever the host's time-out.
  milliseconds ownWait(const Step& step, const Step* before, const Schedule& schedule) {
    milliseconds timeout = timeoutOf(step, before);
    if (schedule.failsWhenSilent) {
      timeout = std::max(timeout, milliseconds{brenta::BrentaLink::kUsualTimeout});
    }
    const bool jobDelayed = step.kind == Kind::Download && step.fate != Fate::OnTime;
    return jobDelayed ? timeout * forms_.all()[step.tag].waitsForEachJob : timeout;
  }

  Job run(const Step& step, const Step* before) {
    station.setTimeout(timeoutOf(step, before));
    const std::uint8_t byte = static_cast<std::uint8_t>(step.tag);
    const unsigned short word = static_cast<unsigned short>(0x1100 + step.tag);
    // A continuous job's later polls are patient, once what the fate asks has passed.
    const BetweenPolls between = [&](int poll) {
      if (poll == 1) {
        idle(idleAfter(step));
        station.setTimeout(kSteadyTimeout);
        // A push held behind the next answer comes behind another job's, not behind a poll that only waits for it.
        if (step.fate == Fate::OutOfOrder) {
          anotherJob();
        }
      }
    };
    constexpr int kPolls = 4;
    switch (step.kind) {
      case Kind::Read: cpu.write({Area::Db, step.address, 1}, {byte}); return readByte(step.address, byte);
      case Kind::Write: return writeByte(1, step.address, byte);
      case Kind::RefusedWrite: {
        // Its refusal is its verdict.
        const Job refused = writeByte(99, step.address, byte);
        return {true, !refused.succeeded};
      }
      case Kind::StatusShot:
        cpu.write({Area::Flags, step.address}, {static_cast<std::uint8_t>(word >> 8), byte});
        return singleShot(step.address, word);
      case Kind::ControlShot: return controlShot(step.address, byte);
      case Kind::Watch:
        cpu.write({Area::Flags, step.address}, {static_cast<std::uint8_t>(word >> 8), byte});
        return watch(step.address, word, kPolls, between);
      case Kind::Control: return control(1, step.address, byte, kPolls, between);
      case Kind::BlockStatus:
      case Kind::NewBlockStatus:
        return blockStatus(step.kind == Kind::NewBlockStatus, 0x01000000U + step.tag, kPolls, between);
      case Kind::BStack: return bStack(static_cast<std::uint16_t>(step.tag));
      case Kind::Download: return download(forms_.all()[step.tag]);
    }
    return {false, false};
  }

  void then(const Step& step) {
    station.setTimeout(kSteadyTimeout);
    switch (step.then) {
      case Then::Nothing: break;
      case Then::Idle: idle(step.idle); break;
      case Then::Reconnect: station.reconnect(); break;
      case Then::ConnectAgain: {
        short error = 0;
        EXPECT_EQ(timed([&] { return MPI_V2_KommunikationZumAGAufbauen(id, 2, &error, 0, 2, false); }), 0);
        break;
      }
      case Then::CounterReset: {
        short error = 0;
        EXPECT_EQ(timed([&] { return MPI_V2_MPI_AktionszaehlerRuecksetzen(id, &error, 0, 2, false); }), 0);
        EXPECT_EQ(error, 0);
        break;
      }
      case Then::AnotherJob: anotherJob(); break;
    }
  }

  // One that can take nothing that another job owes.
  void anotherJob() {
    std::uint8_t clock[8] = {};
    timedCall(MPI_V2_MPI_UhrzeitAuslesen, clock);
  }

  // Whether the job may fail: it met its fault, or the fault of the job before came during it.
  static bool mayFail(const Step& step, const Schedule& schedule, const Step* before) {
    // A part, push or CPU job that comes twice is ruled out by its sequence, job number or reference, and passed over;
    // a second answer may fail its job.
    const bool passedOver = step.fate == Fate::Repeated && step.aim != Aim::Answer;
    // Over the PC adapter, a poll fails whose telegram has a bad check byte, which ends its job. So does one whose
    // answer comes twice: the copy is taken for the late answer of a request given up, and owes a push that has come.
    const bool pollFails = schedule.adapter && (step.fate == Fate::Garbled || step.fate == Fate::GarbledAtOnce ||
                                                (step.fate == Fate::Repeated && step.aim == Aim::Answer));
    const bool own = step.fate != Fate::OnTime && !passedOver && (!Generator::isContinuous(step.kind) || pollFails);
    const bool earlier =
        before != nullptr &&
        ((!schedule.numbered && (before->fate == Fate::Repeated || before->fate == Fate::RepeatedLate)) ||
         before->fate == Fate::PastGrace || before->fate == Fate::Overtaken);
    return own || earlier;
  }

  // Beyond what the CPU is assumed to do, the job during which that telegram comes may take it.
  static bool mayBeWrong(const Step* before) { return before != nullptr && before->fate == Fate::PastGrace; }

  // True when the schedule went as it should.
  bool run(const Schedule& schedule) {
    cpu.disarm();
    idle(kGrace * 2);
    station.reconnect();
    if (std::getenv("TQ4_RANDOM_TRACE") != nullptr) {
      MPI_V2_TraceFileOeffnen(id);
    }
    cpu.with([&](sim::State& state) { state.reusesJobNumbers = !schedule.numbered; });
    if (auto* brenta = dynamic_cast<BrentaRig*>(&station.rig())) {
      brenta->server.failsWhenSilent = schedule.failsWhenSilent;
    }
    if (auto* serial = dynamic_cast<SerialRig*>(&station.rig())) {
      serial->adapter.with([&](sim::MpiBus& bus) { bus.givesNumberAgain = !schedule.numbersOn; });
    }
    const Step* before = nullptr;
    int number = 0;
    for (const Step& step : schedule.steps) {
      ++number;
      longestCall = {};
      arm(step);
      const Job job = run(step, before);
      cpu.disarm();
      // An overtaken single shot's push holds up all that the CPU sends behind it, past the wait of the impatient job
      // after it; the job after that one would meet it as a fault of its own. In a spell, the next is overtaken too.
      if (before != nullptr && before->fate == Fate::Overtaken && step.fate != Fate::Overtaken) {
        idle(before->delay);
      }
      if (!Generator::isContinuous(step.kind)) {
        idle(idleAfter(step));
        // What is held behind the next answer comes within its grace, behind a job that can take none of it.
        if (step.fate == Fate::OutOfOrder) {
          anotherJob();
        }
      }
      const bool right = job.right || mayBeWrong(before);
      const bool succeeded = job.succeeded || mayFail(step, schedule, before);
      const bool inTime = longestCall <= kGrace + ownWait(step, before, schedule) + kOwnWork;
      if (!right || !succeeded || !inTime) {
        ADD_FAILURE() << "step " << number << " (" << step << ") " << (right ? "" : "took another job's data, ")
                      << (succeeded ? "" : "failed, ") << "longest wait "
                      << std::chrono::duration_cast<milliseconds>(longestCall).count() << " ms\n"
                      << describe(schedule) << "\nrun again with TQ4_RANDOM_SEED=" << schedule.seed
                      << " TQ4_RANDOM_FIRST=" << schedule.index << " TQ4_RANDOM_SCHEDULES=1";
        return false;
      }
      then(step);
      before = &step;
    }
    return true;
  }

  DownloadForms forms_{GetParam(), id, cpu};
};

TEST_P(RandomCpu, EveryJobGetsItsOwnOrFailsAndTheNextIsRight) {
  const unsigned long long seed = environmentNumber("TQ4_RANDOM_SEED", 1);
  const int first = static_cast<int>(environmentNumber("TQ4_RANDOM_FIRST", 0));
  const auto seconds = std::chrono::seconds{environmentNumber("TQ4_RANDOM_SECONDS", 0)};
  const Offer offered = offer();
  // So that each kind comes first in one schedule, and each fate second.
  const auto everyKindAndFate = static_cast<int>(std::max(offered.kinds.size(), offered.fates.size()));
  const int count =
      static_cast<int>(environmentNumber("TQ4_RANDOM_SCHEDULES", seconds.count() > 0 ? 1'000'000 : everyKindAndFate));
  const auto start = std::chrono::steady_clock::now();
  int failed = 0;
  int index = first;
  for (; index < first + count; ++index) {
    if (seconds.count() > 0 && std::chrono::steady_clock::now() - start > seconds) {
      break;
    }
    const Schedule schedule = Generator{offered, seed, index}.draw();
    failed += run(schedule) ? 0 : 1;
  }
  std::cout << "seed " << seed << ": " << index - first << " schedules from " << first << ", " << failed << " failed\n";
}

INSTANTIATE_TEST_SUITE_P(, RandomCpu, testing::ValuesIn(transports()), testing::PrintToStringParamName());

}  // namespace
}  // namespace tq4::test
