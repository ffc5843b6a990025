#include "transport/dialog/exchange.h"

#include <string>

#include "platform/clock.h"
#include "support/utility.h"

namespace tq4::dialog {

Exchange::Exchange(Link& link, ErrorWord& error) : link_{link}, connection_{link.connection()}, error_{error} {
  error_ = 0;
}

bool Exchange::fail(int code) {
  result_ = code;
  return false;
}

bool Exchange::send(Bytes job, const StepCode& code, Secret secret) {
  ByteBuffer<pdu::kMaxVariableJobSize> numbered{job};
  numbered.u16At(pdu::kReference, connection_.PDUReferenz);
  return sendUnnumbered(numbered.written(), code, secret);
}

bool Exchange::sendUnnumbered(Bytes job, const StepCode& code, Secret secret) {
  if (job.size() < pdu::kHeaderSize) {
    return fail(code.of(link_.unsendable()));
  }
  reference_ = pdu::referenceOf(job);
  return sent(link_.sendJob(job, secret), code);
}

bool Exchange::reply(Bytes pdu, const StepCode& code) { return sent(link_.sendReply(pdu), code); }

bool Exchange::sent(Outcome outcome, const StepCode& code) {
  if (outcome.kind == Outcome::Refused) {
    error_ = errors::kJobRefused;
    return false;
  }
  return outcome.done() || fail(code.of(outcome));
}

void Exchange::take(Received received) {
  received_ = received;
  whole_ = received.pdu;
  received_.pdu = pdu::declaredPart(whole_);
}

bool Exchange::receive(Expect expect, const StepCode& code, std::chrono::microseconds timeout) {
  // What follows an answer is owed when its wait gives up; an answer, by byte 5 (see late_answers.h).
  if (expect == Expect::Answer) {
    take(link_.receive(expect, timeout));
    return received_.outcome.done() || fail(code.of(received_.outcome));
  }
  const std::chrono::microseconds start = platform::clock().now();
  take(link_.receive(expect, timeout));
  waited_ = platform::clock().now() - start;
  return received_.outcome.done() || fail(code.of(received_.outcome));
}

bool Exchange::await(Expect expect, const StepCode& code, const Wait& wait) {
  if (wait.pauseMs != 0) {
    U_MyDelay(wait.pauseMs);
  }
  const std::chrono::microseconds start = platform::clock().now();
  for (int tried = 0; tried < wait.tries; ++tried) {
    take(link_.receive(expect, wait.timeout));
    waited_ = platform::clock().now() - start;
    if (received_.outcome.done() && (wait.tries == 1 || pdu().size() >= pdu::kHeaderSize)) {
      return true;
    }
    if (!silent() && received_.outcome.stage != 0) {
      break;
    }
  }
  return fail(code.of(received_.outcome));
}

bool Exchange::confirm(const StepCode& code) {
  const Outcome outcome = link_.confirm();
  return outcome.done() || code.of(outcome) == 0 || fail(code.of(outcome));
}

void Exchange::settle(const Claim& claim) {
  OutstandingTelegrams& outstanding = connection_.outstanding;
  std::optional<std::chrono::microseconds> left = outstanding.graceLeftFor(claim);
  if (!left) {
    return;
  }
  const auto milliseconds = std::chrono::ceil<std::chrono::milliseconds>(*left).count();
  connection_.trace.Trace_TextSchreiben(TraceDirection::None, "Awaiting what the PLC still owes for an earlier job, " +
                                                                  std::to_string(milliseconds) + " ms at most");
  for (; left; left = outstanding.graceLeftFor(claim)) {
    const OutstandingTelegrams::Settling settling{outstanding, claim};
    take(link_.receive(Expect::Owed, *left));
    if (received_.outcome.done()) {
      link_.confirm();
      advanceAnswer();
    } else if (!silent() && outstanding.graceLeftFor(claim)) {
      // The link is broken, which the job finds itself. A call that failed by its time-out has waited the grace out.
      return;
    }
  }
  connection_.trace.Trace_TextSchreiben(TraceDirection::None, received_.outcome.done()
                                                                  ? "It has come and been passed over"
                                                                  : "Its grace is over: it is no longer owed");
}

bool Exchange::ask(Bytes job, const Steps& steps, Secret secret) {
  return send(job, steps.send, secret) && receive(Expect::Answer, steps.receive);
}

bool Exchange::askForAckData(Bytes job, const Steps& steps) {
  return ask(job, steps) && (isAckData() || fail(steps.header));
}

bool Exchange::askForResponse(Bytes job, const Steps& steps, Secret secret) {
  return ask(job, steps, secret) && (isResponse(pdu::functionOf(job), steps.reference) || fail(steps.header));
}

bool Exchange::askForAckOrAckData(Bytes job, const Steps& steps) {
  if (!ask(job, steps)) {
    return false;
  }
  readAsAckData();
  return isAckOrAckData() || fail(steps.header);
}

void Exchange::readAsAckData() {
  if (pdu::typeOf(whole_) != pdu::Type::AckData) {
    received_.pdu = pdu::declaredPart(whole_, pdu::Type::AckData);
  }
}

bool Exchange::isAckOrAckData() const {
  // Only an ack-data answer can be told to belong to another request. Any other brings its verdict where an ack-data
  // answer has its error word, and must be long enough to have one.
  const pdu::Type type = pdu::typeOf(pdu());
  const bool other = type != pdu::Type::None && type != pdu::Type::AckData && pdu().size() >= pdu::kAckHeaderSize;
  return isAckData() || other;
}

bool Exchange::isAckData() const { return received_.inSequence && pdu::isAckData(pdu(), reference_); }

bool Exchange::isResponse(pdu::Function function, Reference reference) const {
  return received_.inSequence &&
         pdu::isResponse(pdu(), function, reference == Reference::Compared ? std::optional{reference_} : std::nullopt);
}

bool Exchange::isPush(pdu::Function function) const { return received_.inSequence && pdu::isPush(pdu(), function); }

void Exchange::deliver(ByteWriter& answer, std::size_t headSize, std::size_t pduSize) {
  answer.clear();
  answer.fill(headSize - std::min(headSize, received_.head.size()))
      .bytes(received_.head)
      .bytes(received_.pdu.first(std::min(pduSize, received_.pdu.size())));
  if (!answer.ok()) {
    answer.clear();
    error_ = errors::kBufferTooSmall;
  }
}

void Exchange::advanceAnswer() { pdu::S7_FolgenummerEmpfangenWeiter(connection_.FolgenummerEmpfangen); }

void Exchange::advanceRequest() {
  pdu::S7_FolgenummerSendenWeiter(connection_.FolgenummerSenden);
  pdu::S7_PDUReferenzWeiter(connection_.PDUReferenz);
}

void Exchange::advanceSequence() {
  pdu::S7_FolgenummerSendenWeiter(connection_.FolgenummerSenden);
  advanceAnswer();
}

void Exchange::advanceAll() {
  advanceRequest();
  advanceAnswer();
}

int Exchange::finish(const StepCode& confirmCode) {
  if (confirm(confirmCode)) {
    advanceAll();
  }
  return result_;
}

}  // namespace tq4::dialog
