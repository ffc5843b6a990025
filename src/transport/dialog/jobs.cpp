#include "transport/dialog/jobs.h"

namespace tq4::dialog {
namespace {

// Receives what comes next for a job. The link passes over the pushes of other jobs, and those still owed.
bool receivePush(Exchange& exchange, std::uint16_t job, Expect expect, const PushSteps& steps,
                 std::chrono::microseconds wait = {}) {
  DuePushes& due = exchange.connection().duePushes;
  const DuePushes::Awaiting awaiting{due, job};
  if (!exchange.receive(expect, steps.receive, wait)) {
    return false;
  }
  due.forget(job);
  return true;
}

// Takes the verdict from the acknowledgement just received and, unless it is a refusal, the push that follows.
int completeSingleShot(Exchange& exchange, pdu::Function function, std::size_t headSize, const Steps& steps,
                       const PushSteps& pushSteps, ByteWriter& answer, ErrorWord& error) {
  error = pdu::userdataError(exchange.pdu());
  if (error != 0) {
    return exchange.finish(steps.confirm);
  }
  const std::uint16_t job = pdu::jobOf(exchange.pdu());
  if (!exchange.confirm(steps.confirm)) {
    return exchange.result();
  }
  exchange.advanceAnswer();
  const bool received = receivePush(exchange, job, Expect::Push, pushSteps);
  // A link may report a time-out as an empty PDU: whatever else came, the push is still owed.
  if (!received || !exchange.isPush(function)) {
    exchange.connection().duePushes.owe(job);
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
    exchange.connection().duePushes.expect(poll.job);
  }
  if (!exchange.confirm(steps.confirm)) {
    return false;
  }
  exchange.advanceAnswer();
  return true;
}

// The push that ends a control cycle is not wanted: if it does not come soon, it is owed.
void discardPush(Link& link, std::uint16_t job) {
  DuePushes& due = link.connection().duePushes;
  const bool discarded = [&] {
    const DuePushes::Awaiting awaiting{due, job};
    return link.discardPush();
  }();
  if (discarded) {
    due.forget(job);
  } else {
    due.end(job);
  }
}

}  // namespace

int statusOnce(Link& link, Bytes request, const Steps& steps, const PushSteps& pushSteps, ByteWriter& answer,
               ErrorWord& error) {
  Exchange exchange{link, error};
  answer.clear();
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

  if (!poll.receiveOnly) {
    if (!requestPush(exchange, poll, steps, error)) {
      return exchange.result();
    }
    if (poll.discard) {
      discardPush(link, poll.job);
      return endWith(0);
    }
  }

  if (!receivePush(exchange, poll.job, Expect::CyclicPush, pushSteps, cycle.wait)) {
    if (!exchange.silent() || cycle.pending == 0) {
      return exchange.result();
    }
    error = error != 0 ? error : cycle.pending;
    return pushSteps.countsMissingPush ? endWith(0) : 0;
  }
  if (!exchange.isPush({pdu::kProgramGroup, highByte(poll.job)})) {
    return pushSteps.countsWrongPush ? endWith(pushSteps.header) : pushSteps.header;
  }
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
