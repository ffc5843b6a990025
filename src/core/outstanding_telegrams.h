#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <vector>

#include "pdu/header.h"

namespace tq4 {

// What a link waits for.
enum class Awaited {
  Answer,      // to the job just sent
  Push,        // the rest of that answer, which the PLC sends unasked
  CyclicPush,  // the data of a continuous job, which may well not be due yet
  PlcJob,      // during a download
  Owed,        // what the PLC still owes for jobs that are over, before a job that could take it for its own goes out
};

// What a job that is about to go out could take for its own, were the PLC still to send it for an earlier one.
struct Claim {
  enum class Kind : std::uint8_t { Push, Rest, PlcJob };

  Kind kind;
  std::uint16_t job = 0;   // a push's job number; a rest's function has its subfunction in the high byte
  bool anyNumber = false;  // a single shot learns its number only from its answer: any of its function's

  static Claim pushOf(std::uint16_t job) { return {Kind::Push, job}; }
  static Claim pushOfAnySingleShot(pdu::Function function) {
    return {Kind::Push, static_cast<std::uint16_t>(function.subfunction.value_or(0) << 8), true};
  }
  static Claim restOf(pdu::Function function) {
    return {Kind::Rest, static_cast<std::uint16_t>(function.subfunction.value_or(0) << 8)};
  }
  static Claim plcJob() { return {Kind::PlcJob}; }

  [[nodiscard]] bool covers(const Claim& other) const;
};

// The telegrams that the PLC is still to send on this connection: the pushes due to continuous jobs that were polled,
// and what it still owes for jobs that the host gave up or ended (a single shot's push, an ended job's push, a B
// stack's rest, a download's next job of the CPU's own). One rule here decides for every link which of them it passes
// over.
//
// Nothing in an owed telegram tells it from the same telegram of a later job: a push carries only its job number,
// which the PLC gives again, and a download's job looks like the first of the next download. So this assumes of a
// CPU that what it owes comes within a grace, counted from the moment that the wait for it gave up: as long again as
// that wait, and at least kLeastGrace. Before a job goes out that could take an owed telegram for its own, the
// dialogue waits for that telegram until it has come and been passed over, or its grace is over; then nothing is owed
// any more. So the next job's telegrams are its own whatever their order, a telegram that never comes costs the
// grace once, and a host that waited the grace out itself does not wait at all. A job that cannot be confused goes at
// once, and an owed telegram that comes during it is passed over.
//
// A poll that only waits for its job's push does so while that push is within its grace; then the job asks anew.
//
// Only a new link (a TCP connection, a connection to the CPU through a gateway or the PC adapter, a serial session)
// owes nothing. The connect steps and a counter reset that open none keep what is owed, and the next job that could
// take it settles it.
class OutstandingTelegrams {
 public:
  static constexpr std::chrono::seconds kLeastGrace{5};
  // For a wait of that long that gave a telegram up.
  [[nodiscard]] static std::chrono::microseconds graceAfter(std::chrono::microseconds wait);

  // Continuous jobs

  // The PLC has accepted a poll and is now due the job's push. A poll that asks anew before the last push has come is
  // due both. A push that came in front of the answer has come and been passed over: the next poll asks anew.
  void expect(std::uint16_t job);
  // The job's own push has come, and been taken.
  void received(std::uint16_t job);
  // Whether the job's last poll still waits for its push: not when it has come and been passed over, nor when the job
  // has not been polled, whatever another job awaits.
  [[nodiscard]] bool awaitsPush(std::uint16_t job) const;
  // A poll's wait of that long has left the job's push pending: from the first such wait, it has its grace.
  void leftPending(std::uint16_t job, std::chrono::microseconds wait);
  // Whether the next poll of the job asks anew rather than only waits: its push came while nothing waited for it, or
  // its grace is over.
  [[nodiscard]] bool pollAsksAnew(std::uint16_t job) const;
  // The host ends the job, or a wait of that long gives its push up: what is still due for it is owed.
  void end(std::uint16_t job, std::chrono::microseconds wait = {});

  // Whether the last poll of a kind of job was left pending. The flag of a kind stands for the last job of that kind
  // that was polled: any other job asks for its push.
  bool StatusVarKontiAntwortAusstehend = false;
  bool SteuernVarKontiAntwortAusstehend = false;
  // Whether a poll only waits for the push that an earlier one asked for, rather than ask anew: its kind was left
  // pending, and that push is still due, neither come nor passed over. Past its grace, pollAsksAnew() overrules it.
  [[nodiscard]] bool pollWaitsOnly(std::uint16_t job, bool kindPending) const { return kindPending && awaitsPush(job); }

  // Jobs that are over, with the wait that gave up what they owe

  void owe(std::uint16_t job, std::chrono::microseconds wait = {}) { add(Claim::pushOf(job), wait); }
  void oweRest(pdu::Function function, std::chrono::microseconds wait = {}) { add(Claim::restOf(function), wait); }
  void oweJob(std::chrono::microseconds wait = {}) { add(Claim::plcJob(), wait); }

  // Before a job goes out: how long what it could take is still owed, at most. None once nothing is owed that it could
  // take; what is past its grace is forgotten here.
  [[nodiscard]] std::optional<std::chrono::microseconds> graceLeftFor(const Claim& claim);

  // The service now waits for this job's push, which is then not passed over.
  class Awaiting {
   public:
    Awaiting(OutstandingTelegrams& outstanding, std::uint16_t job);
    Awaiting(const Awaiting&) = delete;
    Awaiting& operator=(const Awaiting&) = delete;
    ~Awaiting();

   private:
    OutstandingTelegrams& outstanding_;
    std::optional<std::uint16_t> before_;
  };

  // While it lives, a poll of this job waits for its answer. A push of the job that comes in front of the answer, and
  // that nothing owed or due accounts for, is the poll's own: the PLC may send the two in either order.
  class Polling {
   public:
    Polling(OutstandingTelegrams& outstanding, std::uint16_t job);
    Polling(const Polling&) = delete;
    Polling& operator=(const Polling&) = delete;
    ~Polling();

    // Whether the poll's push has come in front of its answer, and been passed over: it is not owed when the poll is
    // given up.
    [[nodiscard]] bool pushCame() const;

   private:
    OutstandingTelegrams& outstanding_;
    std::optional<std::uint16_t> before_;
    bool pushCameBefore_;
  };

  // While it lives, a job of the PLC's is left to the download that waits for it.
  class AwaitingJob {
   public:
    explicit AwaitingJob(OutstandingTelegrams& outstanding);
    AwaitingJob(const AwaitingJob&) = delete;
    AwaitingJob& operator=(const AwaitingJob&) = delete;
    ~AwaitingJob();

   private:
    OutstandingTelegrams& outstanding_;
    bool before_;
  };

  // While it lives, the link waits with Awaited::Owed for what this job could take.
  class Settling {
   public:
    Settling(OutstandingTelegrams& outstanding, const Claim& claim);
    Settling(const Settling&) = delete;
    Settling& operator=(const Settling&) = delete;
    ~Settling();

   private:
    OutstandingTelegrams& outstanding_;
    std::optional<Claim> before_;
  };

  // Whether a link hands on a PDU that is no answer, during a wait for `awaited`. A telegram that is owed is passed
  // over, and no longer owed; the due push of a continuous job that no service waits for is passed over and marked, so
  // that the job's next poll asks anew. A push of another job than the one whose push is awaited is passed over. A push
  // or a job of the PLC's that comes before the answer awaited is an old one, or the push of the job being polled; a
  // push during a wait for a job of the PLC's is another job's. During a settling wait, the telegram that leaves
  // nothing owed that the job could take is handed on, to be confirmed; anything else is passed over.
  bool admit(Bytes pdu, Awaited awaited);
  // For a PDU that a link has to pass over, whatever it is: an answer comes late, and anything else goes by admit().
  void passOver(Bytes pdu);
  // An answer to a request that was given up still announces what follows it: the push of a single shot that it
  // accepts, the rest of a stack.
  void noteLateAnswer(Bytes pdu);

 private:
  struct Due {
    std::uint16_t job;
    int pushes;  // asked for and not yet come
    bool passedOver;
    std::optional<std::chrono::microseconds> forgottenAt;  // once a poll has left them pending
  };
  struct Owed {
    Claim what;
    int count;
    std::chrono::microseconds forgottenAt;
  };

  void add(const Claim& what, std::chrono::microseconds wait);
  // What is past its grace is owed no more: no telegram can pay it off.
  void forgetPastGrace(std::chrono::microseconds now);
  // Pays off what this telegram settles. False when nothing owed is paid off by it.
  bool payOff(Bytes pdu);
  [[nodiscard]] bool owes(const Claim& claim) const;
  Due* dueOf(std::uint16_t job);

  std::vector<Due> due_;
  std::vector<Owed> owed_;
  bool jobAwaited_ = false;
  std::optional<std::uint16_t> awaited_;
  std::optional<Claim> settling_;
  // The job whose poll awaits its answer, and whether its push has come in front of it.
  std::optional<std::uint16_t> polled_;
  bool polledPushCame_ = false;
};

}  // namespace tq4
