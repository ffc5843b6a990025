#include "transport/tcp/brenta/link.h"

#include <utility>

namespace tq4::brenta {

using dialog::Outcome;

bool BrentaLink::transmit(MutableBytes pdu) {
  return state_.BrentaLinienHandle != 0 &&
         callBrenta(&BrentaFunktionen::BRNSend, state_.BrentaAdapterHandle, state_.BrentaLinienHandle,
                    static_cast<std::int32_t>(pdu.size()), pdu.data());
}

// The server's status does not tell a time-out from a broken line. Only a PDU of length 0 says "nothing yet".
hosted::HostedLink::Fetched BrentaLink::fetch(dialog::Expect expect, std::chrono::milliseconds timeout) {
  const auto milliseconds = static_cast<std::uint32_t>(timeout.count());
  const std::int32_t maximum = std::exchange(maximum_, kUsualMaximum);
  std::int32_t length = 0;
  const bool received = state_.BrentaLinienHandle != 0 &&
                        callBrenta(&BrentaFunktionen::BRNReceive, state_.BrentaAdapterHandle, state_.BrentaLinienHandle,
                                   milliseconds, maximum, &length, buffer_.data()) &&
                        length >= 0 && length <= maximum;
  if (expect == dialog::Expect::Owed && received && length == 0) {
    return {{Outcome::Silent}};
  }
  // A failed wait for what is owed has either waited out the grace that it was given or found the line broken, which
  // the job that follows then finds itself.
  if (expect == dialog::Expect::Owed && !received) {
    return {Outcome::of(false)};
  }
  if (expect == dialog::Expect::CyclicPush && (!received || length == 0)) {
    // A failure ends the poll as a wrong push does, with its reference used up.
    return {{received ? Outcome::Silent : Outcome::Done}};
  }
  return {Outcome::of(received), MutableBytes{buffer_}.first(received ? length : 0)};
}

}  // namespace tq4::brenta
