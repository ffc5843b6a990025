#include "transport/dialog/late_answers.h"

#include <algorithm>
#include <utility>

#include "platform/clock.h"

namespace tq4::dialog {
namespace {

constexpr std::size_t kCount = 5;

}  // namespace

void LateAnswers::moveCountOn(std::chrono::microseconds now) {
  // Count 0 is never given again once the count has moved on; of the others, one that is held is skipped, and when all
  // are, the one held the shortest time goes first.
  std::uint8_t next = count_;
  std::uint8_t soonestFree = 0;
  for (int tried = 0; tried < UINT8_MAX; ++tried) {
    next = lowByte(next % UINT8_MAX + 1U);
    if (heldUntil_[next] <= now) {
      soonestFree = next;
      break;
    }
    if (soonestFree == 0 || heldUntil_[next] < heldUntil_[soonestFree]) {
      soonestFree = next;
    }
  }
  count_ = soonestFree;
  heldUntil_[count_] = {};
}

bool LateAnswers::mark(MutableBytes job) {
  reference_ = pdu::referenceOf(job);
  // A request with the bytes of one whose answer was taken could be given that answer again.
  const bool sharesAnAnswer = reference_ < kReferences && answered_.test(reference_);
  if (due_ || sharesAnAnswer) {
    // The clock is read only here: the time since it was last read is at least the wait that gave the request up, so
    // the count is held at least as long as its answer may come.
    const std::chrono::microseconds now = platform::clock().now();
    if (due_ && count_ != 0) {
      heldUntil_[count_] = now + OutstandingTelegrams::graceAfter(now - sentAt_);
    }
    moveCountOn(now);
    sentAt_ = now;
  }
  if (count_ != 0) {
    ByteWriter::patching(job).u8At(kCount, count_);
  }
  if (reference_ < kReferences) {
    answered_.reset(reference_);
  }
  expected_ = Expect::Answer;
  return std::exchange(due_, true);
}

void LateAnswers::expect(Expect what) {
  expected_ = what;
  due_ = due_ || what == Expect::Push || what == Expect::PlcJob;
}

bool LateAnswers::admit(MutableBytes pdu, OutstandingTelegrams& outstanding) {
  if (!pdu::isAnswer(pdu)) {
    return outstanding.admit(pdu, expected_);
  }
  const std::uint16_t reference = pdu::referenceOf(pdu);
  // A request that failed leaves its reference to the next, so an answer that looks repeated may be a late one, which
  // still announces what follows it. Nothing that a settling wait awaits is an answer.
  const bool repeated = reference < kReferences && answered_.test(reference) && reference != reference_;
  if (repeated || (count_ != 0 && ByteReader{pdu}.u8At(kCount) != count_) || expected_ == Expect::Owed) {
    outstanding.noteLateAnswer(pdu);
    return false;
  }
  if (count_ != 0) {
    ByteWriter::patching(pdu).u8At(kCount, 0);
  }
  const bool ours = expected_ == Expect::Answer && reference == reference_;
  if (ours && reference < kReferences) {
    answered_.set(reference);
  }
  due_ = due_ && !ours;
  return true;
}

}  // namespace tq4::dialog
