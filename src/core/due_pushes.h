#pragma once

#include <algorithm>
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

#include "pdu/header.h"
#include "support/scoped_value.h"

namespace tq4 {

// The pushes that the PLC is still to send on this connection, the jobs of its own that it still owes to downloads, and
// the one rule by which every link passes over those that the service it serves does not wait for.
//
// A continuous job that was polled is due its push. A job that the host gave up or ended still owes what it was due:
// a single shot its push, an ended continuous job the push of its last poll, a B stack the rest of its parts. Nothing
// in an owed push tells it from the push of a later job with the same number, but the PLC pushes in the order of its
// jobs: the first such push to come is the owed one. So a later job is never given an earlier job's data; if the owed
// push never comes, that job's own is taken for it, and the job fails for want of a push.
//
// A download that ended while the PLC was still to send its next job of its own owes that job: the PLC gives the
// download up at the next request, but the job may still be on its way, and it looks like the first job of a later
// download of the same file, for which a part sent in answer to it would be lost. One that comes in front of an answer
// is passed over. One that comes while a later download waits for its first job cannot be told from that download's
// own, and the download fails.
class DuePushes {
 public:
  // Continuous jobs

  void expect(std::uint16_t job) {
    // A poll that asks anew before the last one's push has come is owed that push first.
    if (awaitsPush(job)) {
      owe(job);
    }
    forget(job);
    due_.push_back({job, false});
  }
  void forget(std::uint16_t job) {
    std::erase_if(due_, [job](const Due& due) { return due.job == job; });
  }
  [[nodiscard]] bool wasPassedOver(std::uint16_t job) const {
    return std::find(due_.begin(), due_.end(), Due{job, true}) != due_.end();
  }
  // Whether the job's last poll still waits for its push: not when it has come and been passed over, nor when the job
  // has not been polled, whatever another job awaits.
  [[nodiscard]] bool awaitsPush(std::uint16_t job) const {
    return std::find(due_.begin(), due_.end(), Due{job, false}) != due_.end();
  }
  // The host ends the job: a push still due for it stays owed.
  void end(std::uint16_t job) {
    if (awaitsPush(job)) {
      owe(job);
    }
    forget(job);
  }

  // Jobs that are over

  // A single shot that was acknowledged but whose push did not come, or a poll whose push is not wanted.
  void owe(std::uint16_t job) { add({job, false}); }
  // A stack whose later parts did not come: the pushes of its function up to the one behind which none follows.
  void oweRest(pdu::Function function) {
    add({static_cast<std::uint16_t>(function.subfunction.value_or(0) << 8), true});
  }
  [[nodiscard]] bool owesAnything() const { return !owed_.empty(); }

  // Downloads

  // The download ended before the PLC's next job came.
  void oweJob() { owedJobs_ = std::min(owedJobs_ + 1, kMostOwedJobs); }
  [[nodiscard]] bool owesJob() const { return owedJobs_ != 0; }
  // While it lives, a job of the PLC's is left to the download that waits for it.
  [[nodiscard]] ScopedValue<bool> awaitJob() { return {jobAwaited_, true}; }

  // The service now waits for this job's push, which is then not passed over, unless an older one is owed.
  class Awaiting {
   public:
    Awaiting(DuePushes& pushes, std::uint16_t job) : pushes_{pushes}, before_{std::exchange(pushes.awaited_, job)} {}
    Awaiting(const Awaiting&) = delete;
    Awaiting& operator=(const Awaiting&) = delete;
    ~Awaiting() { pushes_.awaited_ = before_; }

   private:
    DuePushes& pushes_;
    std::optional<std::uint16_t> before_;
  };

  // Whether a link passes over this PDU: a job of the PLC's own while one is owed and no download waits for one, or a
  // push still owed for a job that is over, each of which is then no longer owed; or the due push of a continuous job
  // that no service waits for, which is marked, so that the job's next poll asks anew rather than wait for what has
  // come and gone.
  bool passOver(Bytes pdu) {
    if (owedJobs_ != 0 && !jobAwaited_ && pdu::typeOf(pdu) == pdu::Type::Job) {
      --owedJobs_;
      return true;
    }
    if (!pdu::isPush(pdu, pdu::kAnyProgramFunction)) {
      return false;
    }
    const std::uint16_t job = pdu::jobOf(pdu);
    if (payOff(job, pdu)) {
      // The job now due waits on for its own push: were it to ask anew, the PLC could send both its pushes, and the
      // one left over would be taken by the next job with this number.
      return true;
    }
    const auto due = std::find(due_.begin(), due_.end(), Due{job, false});
    if (due == due_.end() || awaited_ == job) {
      return false;
    }
    due->passedOver = true;
    return true;
  }

  // What came while no service waited for anything: an answer comes late, and a push is passed over.
  void passOverUnawaited(Bytes pdu) {
    if (pdu::isAnswer(pdu)) {
      noteLateAnswer(pdu);
    } else {
      passOver(pdu);
    }
  }

  // An answer to a request that was given up still announces what follows it: the push of a single shot that it
  // accepts, the rest of a stack.
  void noteLateAnswer(Bytes pdu) {
    ByteReader in{pdu};
    if (!pdu::isResponse(pdu, pdu::kAnyProgramFunction, std::nullopt) || pdu::userdataError(pdu) != 0) {
      return;
    }
    const std::uint8_t subfunction = in.u8At(pdu::kSubfunction);
    if (subfunction == pdu::kVariableStatus.subfunction || subfunction == pdu::kVariableControl.subfunction) {
      owe(pdu::jobOf(pdu));
    } else if (subfunction == pdu::kBStack.subfunction && in.u8At(pdu::kMoreFollows) != 0) {
      oweRest(pdu::kBStack);
    }
  }

 private:
  struct Due {
    std::uint16_t job;
    bool passedOver;

    bool operator==(const Due&) const = default;
  };

  struct Owed {
    std::uint16_t job;  // for a rest, its function's subfunction in the high byte
    bool rest;
    int count = 1;

    [[nodiscard]] bool matches(std::uint16_t pushed) const {
      return rest ? (pushed >> 8) == (job >> 8) : pushed == job;
    }
  };

  void add(Owed owed) {
    const auto same = std::find_if(owed_.begin(), owed_.end(),
                                   [&](const Owed& other) { return other.job == owed.job && other.rest == owed.rest; });
    if (same != owed_.end()) {
      ++same->count;
    } else {
      owed_.push_back(owed);
    }
  }

  // A rest is paid off by the push behind which no more follow.
  bool payOff(std::uint16_t job, Bytes pdu) {
    const auto owed = std::find_if(owed_.begin(), owed_.end(), [job](const Owed& each) { return each.matches(job); });
    if (owed == owed_.end()) {
      return false;
    }
    const bool ended = !owed->rest || ByteReader{pdu}.u8At(pdu::kMoreFollows) == 0;
    if (ended && --owed->count == 0) {
      owed_.erase(owed);
    }
    return true;
  }

  // Each failed download adds at most one; a host that goes on failing is not to wrap the count round.
  static constexpr int kMostOwedJobs = 255;

  std::vector<Due> due_;
  std::vector<Owed> owed_;
  int owedJobs_ = 0;
  bool jobAwaited_ = false;
  std::optional<std::uint16_t> awaited_;
};

}  // namespace tq4
