#pragma once

#include "transport/dialog/link.h"

namespace tq4::dialog {

// Waits twice for each PDU: copying RAM to ROM can take longer than the read time-out.
template <class TransportLink>
class PatientLink : public TransportLink {
 public:
  using TransportLink::TransportLink;

  Received receive(Expect expect, std::chrono::microseconds timeout) override {
    const Received first = TransportLink::receive(expect, timeout);
    return first.outcome.done() ? first : TransportLink::receive(expect, timeout);
  }
};

}  // namespace tq4::dialog
