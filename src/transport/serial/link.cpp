#include "transport/serial/link.h"

#include "platform/clock.h"
#include "transport/serial/telegrams.h"

namespace tq4::serial {
namespace {

using dialog::Expect;
using dialog::Outcome;

constexpr Outcome kWrongAcknowledge = Outcome::failedAt(Line::kStagesOfAsk);
constexpr Outcome kNotAnnounced = Outcome::failedAt(0);
constexpr Outcome kNotReceived = Outcome::failedAt(1);

struct AdapterState {
  dialog::LateAnswers lateAnswers;
  TelegramNumbers numbers;
};

}  // namespace

void forgetLateAnswers(TMPI_V2Class& connection) { connection.state<AdapterState>() = {}; }

AdapterLink::AdapterLink(TMPI_V2Class& connection)
    : Link{connection},
      line_{connection},
      lateAnswers_{connection.state<AdapterState>().lateAnswers},
      numbers_{connection.state<AdapterState>().numbers} {}

Outcome AdapterLink::sendJob(Bytes pdu, Secret secret) {
  ByteBuffer<kLongestFrameSent> telegram{RS232_TelegrammKopfFuellen(connection())};
  if (!telegram.bytes(pdu).ok()) {
    return unsendable();
  }
  lateAnswers_.mark(telegram.written().subspan(pdu::kAdapterHeadSize));
  const Outcome outcome = transmit(telegram.written(), secret.behind(pdu::kAdapterHeadSize));
  const bool neverLeft = outcome.kind == Outcome::Failed && outcome.stage <= Line::NotWritten;
  if (neverLeft || outcome.kind == Outcome::Refused) {
    lateAnswers_.settle();
  }
  return outcome;
}

Outcome AdapterLink::sendReply(Bytes pdu) {
  ByteBuffer<kLongestFrameSent> telegram{RS232_TelegrammKopfFuellen(connection())};
  return telegram.bytes(pdu).ok() ? transmit(telegram.written(), {}) : unsendable();
}

Outcome AdapterLink::transmit(Bytes telegram, Secret secret) {
  Telegram acknowledge;
  Outcome asked = line_.ask(telegram, acknowledge, Addressee::ThisConnection, secret);
  // A telegram that came after its wait is announced in place of our grant: the adapter gives way once rid of it.
  for (int held = 0; asked.stage == Line::NotGranted && !asked.done() && line_.announcedInstead(); ++held) {
    if (held == kMostHeldTelegrams || !passOverHeld()) {
      return asked;
    }
    asked = line_.ask(telegram, acknowledge, Addressee::ThisConnection, secret);
  }
  if (!asked.done()) {
    return asked;
  }
  ByteReader in{acknowledge.written()};
  const bool refused = in.u8At(kCommand) == mpi::kDisconnect;
  if (!refused && (in.u8At(kAcknowledged) != lowByte(connection().FolgenummerSenden) || !in.ok())) {
    return kWrongAcknowledge;
  }
  line_.RS232_ZeichenSchreiben(DLE);
  return {refused ? Outcome::Refused : Outcome::Done};
}

dialog::Received AdapterLink::receive(Expect expect, std::chrono::microseconds timeout) {
  const std::chrono::microseconds wait =
      timeout.count() != 0 ? timeout : std::chrono::milliseconds{connection().TimeOut_RS232};
  // What is passed over meanwhile does not lengthen the wait.
  const platform::Deadline deadline{wait};
  lateAnswers_.expect(expect);
  for (std::chrono::microseconds left = wait; left.count() != 0; left = deadline.remaining()) {
    if (const Outcome announced = awaitAnnouncement(expect, left); !announced.done()) {
      return {announced};
    }
    dialog::Received received = takeAnnounced(expect);
    if (copy_ && received.outcome.done()) {
      if (!acknowledgeCopy()) {
        return {kNotReceived};
      }
      continue;
    }
    if (!received.outcome.done() ||
        lateAnswers_.admit(received_.written().subspan(received.head.size()), connection().outstanding)) {
      // The adapter repeats a telegram until it has our final acknowledge.
      lateAnswers_.unsettle();
      if (received.outcome.done() && !received.inSequence) {
        numbers_.missed();
      }
      return received;
    }
    // The adapter holds the answer that we want back until it is rid of the late one.
    if (!acknowledgePassedOver(received)) {
      numbers_.missed();
      return {kNotReceived};
    }
  }
  return {{Outcome::Silent}};
}

Outcome AdapterLink::sendPassingOverHeld(Bytes telegram) {
  Outcome sent = line_.send(telegram);
  for (int held = 0; sent.stage == Line::NotGranted && !sent.done() && line_.announcedInstead(); ++held) {
    if (held == kMostHeldTelegrams || !passOverHeld()) {
      return sent;
    }
    sent = line_.send(telegram);
  }
  return sent;
}

bool AdapterLink::passOverHeld() {
  // The adapter repeats its STX while it waits for our grant.
  line_.RS232_PufferLoeschenNachPause();
  const dialog::Received received = takeAnnounced(Expect::Answer);
  if (!received.outcome.done()) {
    return false;
  }
  if (copy_) {
    return acknowledgeCopy();
  }
  connection().outstanding.passOver(received.pdu);
  return acknowledgePassedOver(received);
}

bool AdapterLink::acknowledgePassedOver(const dialog::Received& received) {
  return received.inSequence && acknowledge().done();
}

Outcome AdapterLink::awaitAnnouncement(Expect expect, std::chrono::microseconds timeout) {
  if (line_.RS232_ZeichenLesen(timeout) != STX) {
    return line_.broken() ? kNotAnnounced : Outcome{Outcome::Silent};
  }
  // The adapter may have been repeating its STX since the host's last poll, or its last job.
  if (expect == Expect::CyclicPush || expect == Expect::Owed) {
    line_.RS232_PufferLoeschenNachPause();
  }
  return {};
}

dialog::Received AdapterLink::takeAnnounced(Expect expect) {
  copy_.reset();
  Telegram first;
  if (!line_.receive(first, Addressee::ThisConnection)) {
    numbers_.missed();
    return {kNotReceived};
  }
  received_.clear();
  received_.bytes(first.written());
  const std::size_t headSize = std::min(first.size(), pdu::kAdapterHeadSize);

  const std::optional<std::uint8_t> command = dueCommand(first.written());
  if (ByteReader in{first.written()}; !command && in.u8At(kCommand) == mpi::kData && in.ok() &&
                                      numbers_.isCopy(in.u8At(kNumber)) && !mayRepeatNumber(expect)) {
    copy_ = in.u8At(kNumber);
  }
  // Only userdata comes in parts.
  const bool inParts =
      command == mpi::kContinuedData && pdu::typeOf(first.written().subspan(headSize)) == pdu::Type::Userdata;
  const bool inSequence = inParts || command == mpi::kData || expect == Expect::PlcJob;
  if (inParts && !joinFurtherParts()) {
    numbers_.missed();
    return {kNotReceived};
  }
  return {.head = received_.written().first(headSize),
          .pdu = received_.written().subspan(headSize),
          .inSequence = inSequence};
}

std::optional<std::uint8_t> AdapterLink::dueCommand(Bytes telegram) {
  ByteReader in{telegram};
  const std::uint8_t command = in.u8At(kCommand);
  const std::uint8_t number = in.u8At(kNumber);
  if (!in.ok() || (command != mpi::kData && command != mpi::kContinuedData)) {
    return std::nullopt;
  }
  const std::optional<std::uint16_t> due = numbers_.dueAs(number, connection().FolgenummerEmpfangen);
  if (!due) {
    return std::nullopt;
  }
  connection().FolgenummerEmpfangen = *due;
  return command;
}

bool AdapterLink::isNumbered(Bytes telegram, std::uint8_t command) const {
  ByteReader in{telegram};
  return in.u8At(kCommand) == command && in.u8At(kNumber) == lowByte(connection().FolgenummerEmpfangen) && in.ok();
}

bool AdapterLink::joinFurtherParts() {
  Telegram part;
  do {
    line_.RS232_ZeichenSchreiben(DLE);
    if (!line_.ask(goAhead(connection()), part, Addressee::ThisConnection).done()) {
      return false;
    }
    pdu::S7_FolgenummerEmpfangenWeiter(connection().FolgenummerEmpfangen);
    if (!received_.bytes(ByteReader{part.written()}.from(pdu::kAdapterHeadSize)).ok()) {
      return false;
    }
  } while (isNumbered(part.written(), mpi::kContinuedData) && part.size() > pdu::kAdapterHeadSize);
  return isNumbered(part.written(), mpi::kData);
}

Outcome AdapterLink::acknowledge() {
  line_.RS232_ZeichenSchreiben(DLE);
  beforeFinalAcknowledge();
  return sendFinalAcknowledge(lowByte(connection().FolgenummerEmpfangen));
}

bool AdapterLink::acknowledgeCopy() {
  line_.RS232_ZeichenSchreiben(DLE);
  return sendFinalAcknowledge(*copy_).done();
}

// Once written, it is the adapter's, whether or not its DLE comes.
Outcome AdapterLink::sendFinalAcknowledge(std::uint8_t number) {
  const Outcome outcome = line_.send(finalAcknowledge(connection(), number));
  if (outcome.done() || outcome.stage == Line::NotTaken) {
    numbers_.acknowledged(number);
  }
  return outcome;
}

Outcome AdapterLink::confirm() {
  const Outcome outcome = acknowledge();
  if (outcome.done()) {
    lateAnswers_.settle();
  }
  return outcome;
}

int AdapterLink::countIfAcknowledged(int result) {
  if (result == kLastDleMissing) {
    ErrorWord unused = 0;
    dialog::Exchange{*this, unused}.advanceAll();
  }
  return result;
}

bool AdapterLink::discardPush() {
  if (!line_.expect(STX)) {
    return false;
  }
  line_.RS232_ZeichenSchreiben(DLE);
  Telegram push;
  line_.RS232_TelegrammEmpfangen(push, Addressee::Anyone);
  // Whatever the adapter answers, this is the last telegram of the job, and it is acknowledged.
  line_.RS232_ZeichenSchreiben(DLE);
  line_.RS232_ZeichenSchreiben(STX);
  line_.RS232_ZeichenLesen();
  const std::uint8_t number = lowByte(connection().FolgenummerEmpfangen);
  line_.sendGranted(finalAcknowledge(connection(), number));
  numbers_.acknowledged(number);
  pdu::S7_FolgenummerEmpfangenWeiter(connection().FolgenummerEmpfangen);
  return true;
}

}  // namespace tq4::serial
