#include "transport/dialog/late_answers.h"

#include <utility>

namespace tq4::dialog {
namespace {

constexpr std::size_t kCount = 5;

}  // namespace

bool LateAnswers::mark(MutableBytes job) {
  reference_ = pdu::referenceOf(job);
  // Variable jobs all have reference 0, so only the count tells the answer to this one from a repeat of the last's.
  const bool sharesAnAnswer = reference_ == 0 && answered_.test(0);
  if (due_ || sharesAnAnswer) {
    abandoned_ = lowByte(abandoned_ % UINT8_MAX + 1U);
  }
  if (abandoned_ != 0) {
    ByteWriter::patching(job).u8At(kCount, abandoned_);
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
    if (abandoned_ != 0) {
      if (ByteReader{pdu}.u8At(kCount) != abandoned_) {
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
  if (expected_ != Expect::Answer) {
    return true;
  }
  if (passOverPush(pdu, duePushes)) {
    return false;
  }
  // Pushes and jobs of the PLC carry no count, but they follow their answer: one that precedes it is an old one.
  const bool pushOrJob = pdu::typeOf(pdu) == pdu::Type::Userdata || pdu::typeOf(pdu) == pdu::Type::Job;
  return abandoned_ == 0 || !pushOrJob;
}

bool passOverPush(Bytes pdu, DuePushes& duePushes) {
  return pdu::isPush(pdu, pdu::kAnyProgramFunction) && duePushes.passOver(pdu::jobOf(pdu));
}

}  // namespace tq4::dialog
