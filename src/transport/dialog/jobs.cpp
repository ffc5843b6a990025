#include "transport/dialog/jobs.h"

#include "platform/clock.h"

namespace tq4::dialog {
namespace {

// Receives what comes next for a job. The link passes over the pushes of other jobs, and those still owed.
bool receivePush(Exchange& exchange, std::uint16_t job, Expect expect, const PushSteps& steps,
                 std::chrono::microseconds wait = {}) {
  const OutstandingTelegrams::Awaiting awaiting{exchange.connection().outstanding, job};
  return exchange.receive(expect, steps.receive, wait);
}

bool isPushOf(const Exchange& exchange, pdu::Function function, std::uint16_t job) {
  return exchange.isPush(function) && pdu::jobOf(exchange.pdu()) == job;
}

// Takes the verdict from the acknowledgement just received and, unless it is a refusal, the push that follows.
int completeSingleShot(Exchange& exchange, pdu::Function function, std::size_t headSize, const Steps& steps,
                       const PushSteps& pushSteps, ByteWriter& answer, ErrorWord& error) {
  error = pdu::userdataError(exchange.pdu());
  if (error != 0) {
    return exchange.finish(steps.confirm);
  }
  const std::uint16_t job = pdu::jobOf(exchange.pdu());
  OutstandingTelegrams& outstanding = exchange.connection().outstanding;
  if (!exchange.confirm(steps.confirm)) {
    return exchange.result();
  }
  exchange.advanceAnswer();
  // Nothing would tell the push of a running job with this number from ours: the job asks anew once both have come.
  if (outstanding.awaitsPush(job)) {
    exchange.connection().trace.Trace_TextSchreiben(
        TraceDirection::None, "The PLC gave the single shot the number of a job whose push is due: neither is taken");
    outstanding.end(job);
    outstanding.owe(job);
    return pushSteps.header;
  }
  const bool received = receivePush(exchange, job, Expect::Push, pushSteps);
  // A link may report a time-out as an empty PDU: whatever else came, the push is still owed.
  if (!received || !isPushOf(exchange, function, job)) {
    outstanding.owe(job, exchange.waited());
    return received ? pushSteps.header : exchange.result();
  }
  exchange.deliver(answer, headSize);
  return exchange.finish(pushSteps.confirm);
}

bool requestPush(Exchange& exchange, const Poll& poll, const Steps& steps, ErrorWord& error) {
  ByteBuffer<pdu::kMaxVariableJobSize> request{poll.request};
  if (request.size() < pdu::kHeaderSize + sizeof poll.job) {
    return exchange.send({}, steps.send);
  }
  request.u16At(request.size() - sizeof poll.job, poll.job);
  if (!exchange.ask(request.written(), steps)) {
    return false;
  }
  if (!exchange.isResponse(pdu::kPollJob)) {
    return exchange.fail(steps.header);
  }
  error = pdu::userdataError(exchange.pdu());
  // Nothing follows a refusal.
  if (error == 0) {
    exchange.connection().outstanding.expect(poll.job);
  }
  if (!exchange.confirm(steps.confirm)) {
    return false;
  }
  exchange.advanceAnswer();
  return true;
}

// The push that ends a control cycle is not wanted: if it does not come soon, it is owed.
void discardPush(Link& link, std::uint16_t job) {
  OutstandingTelegrams& outstanding = link.connection().outstanding;
  const bool discarded = [&] {
    const OutstandingTelegrams::Awaiting awaiting{outstanding, job};
    return link.discardPush();
  }();
  if (discarded) {
    outstanding.received(job);
  } else {
    outstanding.end(job);
  }
}

}  // namespace

int statusOnce(Link& link, Bytes request, const Steps& steps, const PushSteps& pushSteps, ByteWriter& answer,
               ErrorWord& error) {
  Exchange exchange{link, error};
  answer.clear();
  exchange.settle(Claim::pushOfAnySingleShot(pdu::kVariableStatus));
  if (!exchange.ask(request, steps)) {
    return exchange.result();
  }
  // A CPU without variable status says so in an answer that names no function.
  if (!exchange.isResponse(pdu::kVariableStatus) && pdu::userdataError(exchange.pdu()) != errors::kNoSuchInformation) {
    return steps.header;
  }
  return completeSingleShot(exchange, pdu::kVariableStatus, 0, steps, pushSteps, answer, error);
}

int controlOnce(Link& link, Bytes request, const Steps& steps, const PushSteps& pushSteps, ByteWriter& answer,
                ErrorWord& error) {
  Exchange exchange{link, error};
  answer.clear();
  exchange.settle(Claim::pushOfAnySingleShot(pdu::kVariableControl));
  if (!exchange.ask(request, steps)) {
    return exchange.result();
  }
  if (!exchange.isResponse(pdu::kVariableControl)) {
    return steps.header;
  }
  return completeSingleShot(exchange, pdu::kVariableControl, pdu::kAdapterHeadSize, steps, pushSteps, answer, error);
}

int startJob(Link& link, Bytes request, const Steps& steps, std::uint16_t& job, ErrorWord& error) {
  Exchange exchange{link, error};
  if (!exchange.ask(request, steps)) {
    return exchange.result();
  }
  if (!exchange.isResponse(pdu::kAnyProgramFunction)) {
    return steps.header;
  }
  job = pdu::jobOf(exchange.pdu());
  error = pdu::userdataError(exchange.pdu());
  return exchange.finish(steps.confirm);
}

int pollJob(Link& link, const Poll& poll, const Cycle& cycle, const Steps& steps, const PushSteps& pushSteps,
            ByteWriter& answer, ErrorWord& error) {
  Exchange exchange{link, error};
  answer.clear();
  const auto endWith = [&](int result) {
    if (!poll.receiveOnly) {
      exchange.advanceRequest();
    }
    return result;
  };

  OutstandingTelegrams& outstanding = link.connection().outstanding;
  if (!poll.receiveOnly) {
    exchange.settle(Claim::pushOf(poll.job));
    const std::chrono::microseconds asked = platform::clock().now();
    const OutstandingTelegrams::Polling polling{outstanding, poll.job};
    if (!requestPush(exchange, poll, steps, error)) {
      // Its answer names no job, so it cannot announce the push when it comes late: the push is owed from now, unless
      // it has come in front of the answer. A poll that the adapter turned down never reached the PLC.
      if (error != errors::kJobRefused && !polling.pushCame()) {
        outstanding.owe(poll.job, platform::clock().now() - asked);
      }
      return exchange.result();
    }
    if (poll.discard) {
      discardPush(link, poll.job);
      return endWith(0);
    }
  }

  if (!receivePush(exchange, poll.job, Expect::CyclicPush, pushSteps, cycle.wait)) {
    if (!exchange.silent() || cycle.pending == 0) {
      // The wait has given the push up; it may still come.
      outstanding.end(poll.job, exchange.waited());
      return exchange.result();
    }
    outstanding.leftPending(poll.job, exchange.waited());
    error = error != 0 ? error : cycle.pending;
    return pushSteps.countsMissingPush ? endWith(0) : 0;
  }
  if (!isPushOf(exchange, {pdu::kProgramGroup, highByte(poll.job)}, poll.job)) {
    // Where a link reports a failed wait as an empty PDU, the push may still come.
    outstanding.end(poll.job, exchange.waited());
    return pushSteps.countsWrongPush ? endWith(pushSteps.header) : pushSteps.header;
  }
  outstanding.received(poll.job);
  exchange.deliver(answer, cycle.headSize);
  if (!exchange.confirm(pushSteps.confirm)) {
    return exchange.result();
  }
  exchange.advanceAnswer();
  return endWith(0);
}

int dropJob(Link& link, Bytes request, const Steps& steps, ErrorWord& error) {
  Exchange exchange{link, error};
  if (!exchange.ask(request, steps)) {
    return exchange.result();
  }
  if (!exchange.isResponse(pdu::functionOf(request)) && !exchange.isResponse({pdu::kProgramGroup, 0})) {
    return steps.header;
  }
  return exchange.finish(steps.confirm);
}

}  // namespace tq4::dialog
