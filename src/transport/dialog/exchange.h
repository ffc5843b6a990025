// The steps of which every dialogue is made, and the codes by which a transport names their failures.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <initializer_list>
#include <optional>

#include "transport/dialog/link.h"

namespace tq4::dialog {

// The result of a service when one operation of the link fails: a single code, or one per stage of the operation.
class StepCode {
 public:
  // Whatever a transport forgets to name is still a failure.
  constexpr StepCode() : StepCode{-1} {}
  constexpr StepCode(int code) { codes_.fill(code); }
  // The last code serves all further stages.
  constexpr StepCode(std::initializer_list<int> codes) {
    for (std::size_t stage = 0; stage < codes_.size(); ++stage) {
      codes_[stage] = codes.begin()[std::min(stage, codes.size() - 1)];
    }
  }

  // first, first - 1, first - 2, ...
  static constexpr StepCode from(int first) {
    StepCode consecutive;
    for (int& code : consecutive.codes_) {
      code = first--;
    }
    return consecutive;
  }

  [[nodiscard]] constexpr int of(Outcome outcome) const { return codes_[std::min(outcome.stage, codes_.size() - 1)]; }

 private:
  std::array<int, 8> codes_{};
};

// For a confirmation whose failure does not fail the service.
constexpr StepCode kUnchecked{0};

enum class Reference { Compared, Waived };

struct Steps {
  StepCode send;
  StepCode receive;
  int header = -1;    // the answer is not the one expected, or too short for its fields
  int function = -1;  // only where a dialogue says so
  StepCode confirm;
  Reference reference = Reference::Compared;  // of userdata answers
};

// A wait for a PLC that is slow.
struct Wait {
  std::uint32_t pauseMs = 0;  // before it begins
  std::chrono::milliseconds timeout{};
  int tries = 1;
};

// One run through a dialogue. A step that returns false has ended it, and result() is what the service returns.
class Exchange {
 public:
  // Clears the error word.
  Exchange(Link& link, ErrorWord& error);

  [[nodiscard]] TMPI_V2Class& connection() const { return connection_; }
  [[nodiscard]] int result() const { return result_; }
  bool fail(int code);

  // Sends a job with the connection's PDU reference in it.
  bool send(Bytes job, const StepCode& code, Secret secret = {});
  bool sendUnnumbered(Bytes job, const StepCode& code, Secret secret = {});
  bool reply(Bytes pdu, const StepCode& code);
  bool receive(Expect expect, const StepCode& code, std::chrono::microseconds timeout = {});
  // As receive(). A try is repeated when no PDU has begun to arrive, or only an empty telegram came.
  bool await(Expect expect, const StepCode& code, const Wait& wait);
  bool confirm(const StepCode& code);

  // Before a job that could take for its own what the PLC still owes for an earlier one: waits until that has come and
  // been passed over, or its grace is over. What else comes meanwhile is passed over as during any wait.
  void settle(const Claim& claim);

  // send() and receive().
  bool ask(Bytes job, const Steps& steps, Secret secret = {});
  // ask() and the header check.
  bool askForAckData(Bytes job, const Steps& steps);
  bool askForResponse(Bytes job, const Steps& steps, Secret secret = {});
  // As askForAckData(), but also takes any other type of answer, whose error word stands in the same place.
  bool askForAckOrAckData(Bytes job, const Steps& steps);

  // The PDU last received, without whatever its frame carried behind it.
  [[nodiscard]] Bytes pdu() const { return received_.pdu; }
  [[nodiscard]] std::size_t headSize() const { return received_.head.size(); }
  [[nodiscard]] bool silent() const { return received_.outcome.kind == Outcome::Silent; }
  // How long the last await(), or receive() of what follows an answer, waited: what the PLC then owes has at least that
  // much grace.
  [[nodiscard]] std::chrono::microseconds waited() const { return waited_; }
  [[nodiscard]] bool isAckData() const;
  // Reads an answer of another type as an ack-data one, as far as it would announce as one: it brings its verdict
  // where an ack-data answer has its error word.
  void readAsAckData();
  // Whether the answer is ack-data, or of another type but long enough to bring a verdict.
  [[nodiscard]] bool isAckOrAckData() const;
  // Whether the answer is a userdata response of that function, with the reference of the job sent unless waived.
  [[nodiscard]] bool isResponse(pdu::Function function, Reference reference = Reference::Compared) const;
  [[nodiscard]] bool isPush(pdu::Function function) const;

  // Makes that PDU, or its first `pduSize` bytes, the host's answer, behind the link's head, which is filled up in
  // front to `headSize` bytes. An answer that does not fit is error word 521.
  void deliver(ByteWriter& answer, std::size_t headSize = 0, std::size_t pduSize = SIZE_MAX);

  // The counters move only after a step has worked, so that a retry uses the same values.
  void advanceAnswer();    // FolgenummerEmpfangen
  void advanceRequest();   // FolgenummerSenden and PDUReferenz
  void advanceSequence();  // both Folgenummern
  void advanceAll();

  // confirm() and advanceAll(): the end of the common dialogue.
  int finish(const StepCode& confirmCode);

 private:
  bool sent(Outcome outcome, const StepCode& code);
  void take(Received received);

  Link& link_;
  TMPI_V2Class& connection_;
  ErrorWord& error_;
  Received received_;
  Bytes whole_;  // the PDU as the link gave it
  std::uint16_t reference_ = 0;
  std::chrono::microseconds waited_{};
  int result_ = 0;
};

}  // namespace tq4::dialog
