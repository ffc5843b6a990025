#include "transport/tcp/hosted/link.h"

#include <algorithm>
#include <utility>

#include "platform/clock.h"

namespace tq4::hosted {
namespace {

using dialog::Expect;
using dialog::Outcome;

// Far more than abandoned requests leave behind; a PLC that sends on is broken.
constexpr int kMostLeftovers = 256;

}  // namespace

Outcome HostedLink::sendJob(Bytes pdu, Secret /*secret*/) {
  ByteBuffer<kLongestRequest> job{pdu};
  if (!job.ok()) {
    return Outcome::of(false);
  }
  // A client library that reports a failure may have sent the job all the same, so its answer stays due.
  leftovers_.lateAnswers.mark(job.written());
  return Outcome::of(transmit(job.written()));
}

Outcome HostedLink::sendReply(Bytes pdu) {
  ByteBuffer<kLongestRequest> reply{pdu};
  return Outcome::of(reply.ok() && transmit(reply.written()));
}

dialog::Received HostedLink::receive(Expect expect, std::chrono::microseconds timeout) {
  using std::chrono::milliseconds;
  leftovers_.lateAnswers.expect(expect);
  // What is passed over does not start the wait again. No client library states what a wait of 0 means, so one whose
  // time is up still looks once more, for a millisecond.
  const std::chrono::microseconds wait = timeout.count() != 0 ? timeout : std::chrono::microseconds{ownTimeout()};
  const platform::Deadline deadline{wait};
  const auto left = [&] {
    return wait.count() == 0 ? milliseconds{}
                             : std::max(std::chrono::ceil<milliseconds>(deadline.remaining()), milliseconds{1});
  };
  for (int passedOver = 0; passedOver <= kMostLeftovers; ++passedOver) {
    const Fetched next = fetch(expect, left());
    if (!next.outcome.done() || isWanted(next.pdu)) {
      return {.outcome = next.outcome, .pdu = next.pdu};
    }
  }
  return {Outcome::of(false)};
}

bool HostedLink::isWanted(MutableBytes pdu) { return leftovers_.lateAnswers.admit(pdu, connection().outstanding); }

Outcome HostedLink::confirm() {
  leftovers_.lateAnswers.settle();
  return Outcome::of(true);
}

}  // namespace tq4::hosted
