#include "core/outstanding_telegrams.h"

#include <algorithm>
#include <utility>

#include "platform/clock.h"
#include "support/bytes.h"

namespace tq4 {
namespace {

// Each of them a job that the host gave up and the PLC never answered: far more than a sound host leaves behind.
constexpr std::size_t kMostOwed = 256;
constexpr int kMostOfOne = 255;

bool sameFunction(std::uint16_t job, std::uint16_t other) { return highByte(job) == highByte(other); }

}  // namespace

bool Claim::covers(const Claim& other) const {
  if (kind != other.kind) {
    return false;
  }
  switch (kind) {
    case Kind::PlcJob: return true;
    case Kind::Rest: return sameFunction(job, other.job);
    case Kind::Push: return anyNumber ? sameFunction(job, other.job) : job == other.job;
  }
  return false;
}

std::chrono::microseconds OutstandingTelegrams::graceAfter(std::chrono::microseconds wait) {
  return std::max<std::chrono::microseconds>(wait, kLeastGrace);
}

// Continuous jobs

OutstandingTelegrams::Due* OutstandingTelegrams::dueOf(std::uint16_t job) {
  const auto due = std::find_if(due_.begin(), due_.end(), [job](const Due& each) { return each.job == job; });
  return due != due_.end() ? &*due : nullptr;
}

void OutstandingTelegrams::expect(std::uint16_t job) {
  Due* due = dueOf(job);
  if (polled_ == job && polledPushCame_) {
    if (due == nullptr) {
      due_.push_back({job, 0, true, std::nullopt});
    }
    return;
  }
  // A push past its grace is no longer counted on: should it come after all, it is the job's own as much as the next.
  if (due != nullptr && due->pushes > 0 && !(due->forgottenAt && *due->forgottenAt <= platform::clock().now())) {
    due->pushes = std::min(due->pushes + 1, kMostOfOne);
    return;
  }
  std::erase_if(due_, [job](const Due& each) { return each.job == job; });
  due_.push_back({job, 1, false, std::nullopt});
}

void OutstandingTelegrams::leftPending(std::uint16_t job, std::chrono::microseconds wait) {
  if (Due* due = dueOf(job); due != nullptr && due->pushes > 0 && !due->forgottenAt) {
    due->forgottenAt = platform::clock().now() + graceAfter(wait);
  }
}

bool OutstandingTelegrams::pollAsksAnew(std::uint16_t job) const {
  const std::chrono::microseconds now = platform::clock().now();
  return std::any_of(due_.begin(), due_.end(), [&](const Due& due) {
    return due.job == job && (due.passedOver || (due.forgottenAt && *due.forgottenAt <= now));
  });
}

void OutstandingTelegrams::received(std::uint16_t job) {
  if (Due* due = dueOf(job); due != nullptr && --due->pushes <= 0) {
    std::erase_if(due_, [job](const Due& each) { return each.job == job; });
  }
}

bool OutstandingTelegrams::awaitsPush(std::uint16_t job) const {
  return std::any_of(due_.begin(), due_.end(), [job](const Due& due) { return due.job == job && due.pushes > 0; });
}

void OutstandingTelegrams::end(std::uint16_t job, std::chrono::microseconds wait) {
  if (const Due* due = dueOf(job); due != nullptr) {
    for (int push = 0; push < due->pushes; ++push) {
      owe(job, wait);
    }
  }
  std::erase_if(due_, [job](const Due& due) { return due.job == job; });
}

// Jobs that are over

void OutstandingTelegrams::add(const Claim& what, std::chrono::microseconds wait) {
  const std::chrono::microseconds forgottenAt = platform::clock().now() + graceAfter(wait);
  const auto same = std::find_if(owed_.begin(), owed_.end(), [&](const Owed& owed) {
    return owed.what.kind == what.kind && owed.what.job == what.job;
  });
  if (same != owed_.end()) {
    same->count = std::min(same->count + 1, kMostOfOne);
    same->forgottenAt = std::max(same->forgottenAt, forgottenAt);
    return;
  }
  if (owed_.size() == kMostOwed) {
    owed_.erase(std::min_element(owed_.begin(), owed_.end(), [](const Owed& one, const Owed& other) {
      return one.forgottenAt < other.forgottenAt;
    }));
  }
  owed_.push_back({what, 1, forgottenAt});
}

bool OutstandingTelegrams::owes(const Claim& claim) const {
  return std::any_of(owed_.begin(), owed_.end(), [&](const Owed& owed) { return claim.covers(owed.what); });
}

void OutstandingTelegrams::forgetPastGrace(std::chrono::microseconds now) {
  std::erase_if(owed_, [now](const Owed& owed) { return owed.forgottenAt <= now; });
}

std::optional<std::chrono::microseconds> OutstandingTelegrams::graceLeftFor(const Claim& claim) {
  const std::chrono::microseconds now = platform::clock().now();
  forgetPastGrace(now);
  std::optional<std::chrono::microseconds> left;
  for (const Owed& owed : owed_) {
    if (claim.covers(owed.what)) {
      left = std::max(left.value_or(owed.forgottenAt - now), owed.forgottenAt - now);
    }
  }
  return left;
}

// A rest is paid off by the push behind which no more follow; the parts in front of it are passed over.
bool OutstandingTelegrams::payOff(Bytes pdu) {
  std::optional<Claim> came;
  if (pdu::typeOf(pdu) == pdu::Type::Job) {
    if (!jobAwaited_) {
      came = Claim::plcJob();
    }
  } else if (pdu::isPush(pdu, pdu::kAnyProgramFunction)) {
    came = Claim::pushOf(pdu::jobOf(pdu));
  }
  if (!came || owed_.empty()) {
    return false;
  }
  forgetPastGrace(platform::clock().now());
  const auto owed = std::find_if(owed_.begin(), owed_.end(), [&](const Owed& each) {
    return (came->covers(each.what) || (each.what.kind == Claim::Kind::Rest && came->kind == Claim::Kind::Push &&
                                        sameFunction(each.what.job, came->job)));
  });
  if (owed == owed_.end()) {
    return false;
  }
  const bool ended = owed->what.kind != Claim::Kind::Rest || ByteReader{pdu}.u8At(pdu::kMoreFollows) == 0;
  if (ended && --owed->count == 0) {
    owed_.erase(owed);
  }
  return true;
}

bool OutstandingTelegrams::admit(Bytes pdu, Awaited awaited) {
  if (payOff(pdu)) {
    return awaited == Awaited::Owed && settling_ && !owes(*settling_);
  }
  if (pdu::isPush(pdu, pdu::kAnyProgramFunction)) {
    const std::uint16_t job = pdu::jobOf(pdu);
    if (Due* due = dueOf(job); due != nullptr && due->pushes > 0 && awaited_ != job) {
      due->passedOver = --due->pushes == 0;
      return false;
    }
    // A single shot's answer gave the number that its push must bear. A poll's push of another job fails the poll.
    if (awaited == Awaited::Push && awaited_ && *awaited_ != job) {
      return false;
    }
    if (awaited == Awaited::Answer && polled_ == job) {
      polledPushCame_ = true;
      return false;
    }
  }
  const bool pushOrJob = pdu::isPush(pdu, pdu::kAnyProgramFunction) || pdu::typeOf(pdu) == pdu::Type::Job;
  switch (awaited) {
    case Awaited::Owed: return false;
    case Awaited::Answer:
      // They follow their answer: one that comes in front of it is an old one.
      return !pushOrJob;
    // The PLC pulls a download with jobs: a push belongs to another job, which may have had it already.
    case Awaited::PlcJob: return !pdu::isPush(pdu, pdu::kAnyProgramFunction);
    default: return true;
  }
}

void OutstandingTelegrams::passOver(Bytes pdu) {
  if (pdu::isAnswer(pdu)) {
    noteLateAnswer(pdu);
  } else {
    admit(pdu, Awaited::Owed);
  }
}

void OutstandingTelegrams::noteLateAnswer(Bytes pdu) {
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

// Scopes

OutstandingTelegrams::Awaiting::Awaiting(OutstandingTelegrams& outstanding, std::uint16_t job)
    : outstanding_{outstanding}, before_{std::exchange(outstanding.awaited_, job)} {}
OutstandingTelegrams::Awaiting::~Awaiting() { outstanding_.awaited_ = before_; }

OutstandingTelegrams::Polling::Polling(OutstandingTelegrams& outstanding, std::uint16_t job)
    : outstanding_{outstanding},
      before_{std::exchange(outstanding.polled_, job)},
      pushCameBefore_{std::exchange(outstanding.polledPushCame_, false)} {}
OutstandingTelegrams::Polling::~Polling() {
  outstanding_.polled_ = before_;
  outstanding_.polledPushCame_ = pushCameBefore_;
}
bool OutstandingTelegrams::Polling::pushCame() const { return outstanding_.polledPushCame_; }

OutstandingTelegrams::AwaitingJob::AwaitingJob(OutstandingTelegrams& outstanding)
    : outstanding_{outstanding}, before_{std::exchange(outstanding.jobAwaited_, true)} {}
OutstandingTelegrams::AwaitingJob::~AwaitingJob() { outstanding_.jobAwaited_ = before_; }

OutstandingTelegrams::Settling::Settling(OutstandingTelegrams& outstanding, const Claim& claim)
    : outstanding_{outstanding}, before_{std::exchange(outstanding.settling_, claim)} {}
OutstandingTelegrams::Settling::~Settling() { outstanding_.settling_ = before_; }

}  // namespace tq4
