// What a dialogue needs of a transport: a way to move bare PDUs.
#pragma once

#include <chrono>
#include <cstddef>

#include "core/connection.h"

namespace tq4::dialog {

struct Outcome {
  enum Kind {
    Done,
    Refused,  // sending: the adapter turned the job down, which is error word 503 and no failure
    Silent,   // receiving: nothing came in time, and the link is sound
    Failed,
  };

  Kind kind = Done;
  // Where an operation is several handshakes, the one that went wrong, from 0. It selects the step code.
  std::size_t stage = 0;

  [[nodiscard]] constexpr bool done() const { return kind == Done; }
  static constexpr Outcome failedAt(std::size_t stage) { return {Failed, stage}; }
  static constexpr Outcome of(bool worked) { return {worked ? Done : Failed}; }
};

using Expect = Awaited;

// Its bytes stay valid until the link receives again or ends.
struct Received {
  Outcome outcome;
  Bytes head;  // what hosts see in front of the PDU
  Bytes pdu;
  bool inSequence = true;  // the head is the expected one; if not, the header check fails
};

// A link lives for one service call. What outlasts the call is kept in the connection, whose counters the link reads
// and the dialogue advances.
class Link {
 public:
  explicit Link(TMPI_V2Class& connection) : connection_{connection} {}
  Link(const Link&) = delete;
  Link& operator=(const Link&) = delete;
  virtual ~Link() = default;

  [[nodiscard]] TMPI_V2Class& connection() const { return connection_; }

  // Sends a request and takes whatever acknowledges its arrival. One too long for the frame fails unsent.
  virtual Outcome sendJob(Bytes pdu, Secret secret) = 0;
  // Sends the reply to a job of the PLC.
  virtual Outcome sendReply(Bytes pdu) = 0;
  // A time-out of zero means the link's own.
  virtual Received receive(Expect expect, std::chrono::microseconds timeout) = 0;
  // Tells the other side that the PDU last received was taken.
  virtual Outcome confirm() = 0;
  // Disposes of the push that ends a control cycle, if it comes soon. False when it has not come.
  virtual bool discardPush() = 0;
  // The outcome for a job that is too long or too short to be sent.
  [[nodiscard]] virtual Outcome unsendable() const { return Outcome::failedAt(0); }
  // Whether each telegram carries a number that tells an answer from a repeated or an older one. Where none does, the
  // PDU reference has to.
  [[nodiscard]] virtual bool numbersTelegrams() const { return false; }

 private:
  TMPI_V2Class& connection_;
};

}  // namespace tq4::dialog
