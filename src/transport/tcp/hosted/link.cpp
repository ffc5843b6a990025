#include "transport/tcp/hosted/link.h"

#include <utility>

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
  leftovers_.lateAnswers.expect(expect);
  for (int passedOver = 0; passedOver <= kMostLeftovers; ++passedOver) {
    const Fetched next = fetch(expect, std::chrono::ceil<std::chrono::milliseconds>(timeout));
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
