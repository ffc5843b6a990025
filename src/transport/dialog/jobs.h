// The dialogues of variable status, variable control and block status: the PLC acknowledges a request and then pushes
// the data in a second telegram that carries no PDU reference.
#pragma once

#include <chrono>

#include "transport/dialog/queries.h"

namespace tq4::dialog {

int statusOnce(Link& link, Bytes request, const Steps& steps, const PushSteps& pushSteps, ByteWriter& answer,
               ErrorWord& error);
// Answers in the PC-adapter layout.
int controlOnce(Link& link, Bytes request, const Steps& steps, const PushSteps& pushSteps, ByteWriter& answer,
                ErrorWord& error);

// Starts a continuous job of any kind.
int startJob(Link& link, Bytes request, const Steps& steps, std::uint16_t& job, ErrorWord& error);

struct Cycle {
  ErrorWord pending;  // the error word while no push has come; 0 where that is a failure
  std::size_t headSize = 0;
  std::chrono::microseconds wait{};  // for the push; zero means the link's own time-out
};

constexpr Cycle kStatusCycle{.pending = errors::kVariableStatusPending};
constexpr Cycle kControlCycle{.pending = errors::kVariableControlPending};
constexpr Cycle blockStatusCycle(std::uint32_t waitMilliseconds) {
  return {errors::kBlockStatusPending, pdu::kAdapterHeadSize, std::chrono::milliseconds{waitMilliseconds}};
}

int pollJob(Link& link, const Poll& poll, const Cycle& cycle, const Steps& steps, const PushSteps& pushSteps,
            ByteWriter& answer, ErrorWord& error);

// Ends a job without minding what the PLC says, which also answers with subfunction 0 for a job that it has forgotten.
int dropJob(Link& link, Bytes request, const Steps& steps, ErrorWord& error);

}  // namespace tq4::dialog
