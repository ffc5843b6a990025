#include "transport/dialog/late_answers.h"

#include <utility>

namespace tq4::dialog {
namespace {

constexpr std::size_t kCount = 5;

}  // namespace

bool LateAnswers::mark(MutableBytes job) {
  reference_ = pdu::referenceOf(job);
  // A request with the bytes of one whose answer was taken could be given that answer again.
  const bool sharesAnAnswer = reference_ < kReferences && answered_.test(reference_);
  if (due_ || sharesAnAnswer) {
    count_ = lowByte(count_ % UINT8_MAX + 1U);
  }
  if (count_ != 0) {
    ByteWriter::patching(job).u8At(kCount, count_);
  }
  if (reference_ < kReferences) {
    answered_.reset(reference_);
  }
  return std::exchange(due_, true);
}

void LateAnswers::expect(Expect what) {
  expected_ = what;
  due_ = due_ || what == Expect::Push || what == Expect::PlcJob;
}

bool LateAnswers::admit(MutableBytes pdu, DuePushes& duePushes) {
  if (pdu::isAnswer(pdu)) {
    const std::uint16_t reference = pdu::referenceOf(pdu);
    if (reference != reference_ && reference < kReferences && answered_.test(reference)) {
      return false;
    }
    if (count_ != 0) {
      if (ByteReader{pdu}.u8At(kCount) != count_) {
        duePushes.noteLateAnswer(pdu);
        return false;
      }
      ByteWriter::patching(pdu).u8At(kCount, 0);
    }
    const bool ours = expected_ == Expect::Answer && reference == reference_;
    if (ours && reference < kReferences) {
      answered_.set(reference);
    }
    due_ = due_ && !ours;
    return true;
  }
  if (duePushes.passOver(pdu)) {
    return false;
  }
  if (expected_ != Expect::Answer) {
    return true;
  }
  // Pushes and jobs of the PLC carry no count, but they follow their answer: one that precedes it is an old one.
  const bool pushOrJob = pdu::typeOf(pdu) == pdu::Type::Userdata || pdu::typeOf(pdu) == pdu::Type::Job;
  return count_ == 0 || !pushOrJob;
}

}  // namespace tq4::dialog
