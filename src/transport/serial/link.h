// S7 PDUs over the PC adapter. Each direction numbers its telegrams, and each telegram is acknowledged by one of the
// other side: ours by the adapter's short acknowledge, the adapter's by our final acknowledge.
#pragma once

#include "transport/dialog/exchange.h"
#include "transport/dialog/late_answers.h"
#include "transport/serial/line.h"
#include "transport/serial/numbers.h"

namespace tq4::serial {

// The stages, by which a StepCode is chosen:
//   sendJob, sendReply  0 no DLE for our STX, 1 not written, 2 no DLE for the frame, 3 no STX,
//                       4 short acknowledge not received, 5 short acknowledge wrong
//   receive             0 no STX, 1 telegram, or a further part of it, not received
//   confirm             0 no DLE for our STX, 1 final acknowledge not written, 2 no DLE for it
class AdapterLink : public dialog::Link {
 public:
  explicit AdapterLink(TMPI_V2Class& connection);

  dialog::Outcome sendJob(Bytes pdu, Secret secret) override;
  dialog::Outcome sendReply(Bytes pdu) override;
  // The time-out is that for the adapter's STX.
  dialog::Received receive(dialog::Expect expect, std::chrono::microseconds timeout) override;
  dialog::Outcome confirm() override;
  bool discardPush() override;
  [[nodiscard]] dialog::Outcome unsendable() const override { return dialog::Outcome::failedAt(Line::NotWritten); }
  [[nodiscard]] bool numbersTelegrams() const override { return true; }

  Line& line() { return line_; }
  // Sends a telegram that is no job, such as a connect request, once the adapter is rid of what it holds for earlier
  // jobs.
  dialog::Outcome sendPassingOverHeld(Bytes telegram);

  // For a dialogue with kJobSteps that counts its exchange as soon as the final acknowledge is written, whether or not
  // the adapter's DLE comes. Passes the dialogue's result on.
  int countIfAcknowledged(int result);

 protected:
  // Called between the DLE for a telegram and the STX of its final acknowledge.
  virtual void beforeFinalAcknowledge() {}
  // Whether telegrams of this kind may carry the number of the one before, which makes them no copies.
  [[nodiscard]] virtual bool mayRepeatNumber(dialog::Expect /*expect*/) const { return false; }

 private:
  // Far more than any PDU; it ends an adapter that never stops sending parts.
  static constexpr std::size_t kLongestJoinedTelegram = 8192;
  // Far more than abandoned jobs leave behind; an adapter that sends on is broken.
  static constexpr int kMostHeldTelegrams = 16;

  dialog::Outcome transmit(Bytes telegram, Secret secret);
  // Takes a telegram that the adapter holds for no wait of ours, and rids the adapter of it.
  bool passOverHeld();
  // Acknowledges a telegram that is passed over, so that the adapter does not repeat it. The counter goes on naming it,
  // so that the dialogue, which moves the counter on for its own telegrams only, still finds its next one due.
  bool acknowledgePassedOver(const dialog::Received& received);
  dialog::Outcome awaitAnnouncement(dialog::Expect expect, std::chrono::microseconds timeout);
  // Sets copy_ when it takes a copy.
  dialog::Received takeAnnounced(dialog::Expect expect);
  // The command of a telegram that carries a number that is due, which then becomes the expected one.
  std::optional<std::uint8_t> dueCommand(Bytes telegram);
  [[nodiscard]] bool isNumbered(Bytes telegram, std::uint8_t command) const;
  bool joinFurtherParts();
  dialog::Outcome acknowledge();
  // Acknowledges the copy once more; no counter moves.
  bool acknowledgeCopy();
  dialog::Outcome sendFinalAcknowledge(std::uint8_t number);

  Line line_;
  dialog::LateAnswers& lateAnswers_;
  TelegramNumbers& numbers_;
  ByteBuffer<kLongestJoinedTelegram> received_;
  std::optional<std::uint8_t> copy_;
};

// The codes of most services.
inline constexpr dialog::Steps kJobSteps{.send = dialog::StepCode::from(-1),
                                         .receive = dialog::StepCode::from(-7),
                                         .header = -9,
                                         .confirm = dialog::StepCode::from(-10)};
// The codes of those that keep -10 for an answer to another function.
inline constexpr dialog::Steps kFunctionSteps{.send = kJobSteps.send,
                                              .receive = kJobSteps.receive,
                                              .header = -9,
                                              .function = -10,
                                              .confirm = dialog::StepCode::from(-11)};

// The code of kJobSteps for a final acknowledge that the adapter did not take.
inline constexpr int kLastDleMissing = kJobSteps.confirm.of(dialog::Outcome::failedAt(Line::NotTaken));

// A new MPI connection is owed nothing.
void forgetLateAnswers(TMPI_V2Class& connection);

}  // namespace tq4::serial
