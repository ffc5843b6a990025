#pragma once

#include <array>
#include <bitset>
#include <chrono>
#include <cstdint>

#include "platform/clock.h"
#include "transport/dialog/link.h"

namespace tq4::dialog {

// Keeps the answer to an abandoned request, or an answer that came twice, from being taken for that of a later one.
//
// The reference that the connection counts (bytes 3-4, see pdu/header.h) cannot do this alone: it stays the same after
// a failure and after a refusal, variable jobs do not count it, and it comes round again. So header byte 5, which CPUs
// echo, counts the requests that were abandoned since the link was opened, and the requests whose reference has had its
// answer since it was last sent: a PLC that repeats itself, or an answer held back for a whole round of references,
// could bring that answer again. Until the first such request the count is 0. A count whose request was abandoned is
// held while its answer may still come, within the grace of OutstandingTelegrams, and skipped while held; only when
// every count is held is one of them given again, the one whose hold ends first.
//
// The reference tells any other repeated answer: one whose request has had its answer and has not been sent again.
// Pushes and jobs of the PLC carry neither: OutstandingTelegrams passes over those that belong to another job.
class LateAnswers {
 public:
  LateAnswers() : sentAt_{platform::clock().now()} {}

  // To be called with each job just before it is sent. True when the job before it was abandoned.
  bool mark(MutableBytes job);
  // To be called before each wait.
  void expect(Expect what);
  // Whether a PDU that came during that wait belongs to it; if not, the link drops it and waits on. The count is
  // wiped from an admitted answer, so hosts never see it.
  bool admit(MutableBytes pdu, OutstandingTelegrams& outstanding);
  // The dialogue has accepted what came. What a settling wait passes over is owed for jobs that are over, and leaves
  // the last request given up all the same.
  void settle() { due_ = due_ && expected_ == Expect::Owed; }
  // Something may yet come for the last job although it has had its answer: the other side has not learnt that it
  // arrived.
  void unsettle() { due_ = true; }

 private:
  static constexpr std::size_t kReferences = 256;

  void moveCountOn(std::chrono::microseconds now);

  std::bitset<kReferences> answered_;  // by PDU reference, which the connection keeps below 256
  // By count: until when an answer with it may still come for a request that was abandoned.
  std::array<std::chrono::microseconds, UINT8_MAX + 1> heldUntil_{};
  std::uint8_t count_ = 0;  // in byte 5
  bool due_ = false;        // the PLC still owes something for the last job
  std::uint16_t reference_ = 0;
  std::chrono::microseconds sentAt_;  // when the clock was last read, before a request
  Expect expected_ = Expect::Answer;
};

}  // namespace tq4::dialog
