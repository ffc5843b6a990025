// The S7 services over the PC adapter: the shared dialogues, with this transport's step codes.
#include "transport/dialog/commands.h"
#include "transport/dialog/queries.h"
#include "transport/serial/link.h"
#include "transport/serial/serial.h"
#include "transport/serial/telegrams.h"

namespace tq4::serial {
namespace {

using dialog::StepCode;

// For lists, an answer that is not the expected one counts as not received.
constexpr dialog::Steps kListSteps{
    .send = kJobSteps.send, .receive = kJobSteps.receive, .header = -8, .confirm = kJobSteps.confirm};
constexpr dialog::Steps kStackSteps{
    .send = kJobSteps.send, .receive = kJobSteps.receive, .header = -8, .confirm = StepCode::from(-9)};

int accessVariables(TMPI_V2Class& connection, const pdu::VariableJob& job, ByteWriter& data, ErrorWord& error) {
  AdapterLink link{connection};
  return dialog::accessVariables(link, job, kFunctionSteps, data, error);
}

int RS232_Neustart(TMPI_V2Class& connection, ErrorWord& error) {
  AdapterLink link{connection};
  return dialog::changeMode(link, pdu::Neustart, kFunctionSteps, error);
}

int RS232_Wiederanlauf(TMPI_V2Class& connection, ErrorWord& error) {
  AdapterLink link{connection};
  return dialog::hotRestart(link, kFunctionSteps, error);
}

int RS232_Stop(TMPI_V2Class& connection, ErrorWord& error) {
  AdapterLink link{connection};
  return dialog::changeMode(link, pdu::Stop, kFunctionSteps, error);
}

int RS232_AGKomprimieren(TMPI_V2Class& connection, ErrorWord& error) {
  AdapterLink link{connection};
  return dialog::compress(link, kJobSteps, error);
}

int RS232_PasswortUebergeben(TMPI_V2Class& connection, pdu::Password password, bool& accepted, ErrorWord& error) {
  AdapterLink link{connection};
  return link.countIfAcknowledged(dialog::passPassword(link, password, kJobSteps, accepted, error));
}

int RS232_UhrzeitAuslesen(TMPI_V2Class& connection, std::span<std::uint8_t, 8> clock, ErrorWord& error) {
  AdapterLink link{connection};
  return link.countIfAcknowledged(dialog::readClock(link, kJobSteps, clock, error));
}

int RS232_UhrzeitUebergeben(TMPI_V2Class& connection, pdu::DateAndTime clock, ErrorWord& error) {
  AdapterLink link{connection};
  return link.countIfAcknowledged(dialog::command(link, pdu::UhrzeitUebergeben(clock), kJobSteps, error));
}

// An answer that is of no use is acknowledged all the same, so that the next service finds the line free.
int RS232_InfoUeberAGAbfragen(TMPI_V2Class& connection, SzlQuery& query, ByteWriter& answer, ErrorWord& error) {
  AdapterLink link{connection};
  const int result = dialog::readSzl(link, query, kListSteps, dialog::SzlRefusal::Completes, answer, error);
  if (result != kListSteps.header) {
    return result;
  }
  const int closed = dialog::Exchange{link, error}.finish(kListSteps.confirm);
  return closed != 0 ? closed : result;
}

int RS232_AnzahlBausteineImAGAbfragen(TMPI_V2Class& connection, ByteWriter& answer, ErrorWord& error) {
  AdapterLink link{connection};
  return dialog::countBlocks(link, kJobSteps, answer, error);
}

int RS232_BausteineEinesTypsImAGAbfragen(TMPI_V2Class& connection, std::uint16_t blockType, ByteWriter& answer,
                                         ErrorWord& error) {
  AdapterLink link{connection};
  return dialog::listBlocks(link, blockType, kListSteps, answer, error);
}

int RS232_BausteinDatenImAGAbfragen(TMPI_V2Class& connection, BlockQuery& query, ByteWriter& answer, ErrorWord& error) {
  AdapterLink link{connection};
  return dialog::describeBlock(link, query, kListSteps, answer, error);
}

int RS232_BausteinImAGLoeschen(TMPI_V2Class& connection, pdu::BlockId block, ByteWriter& answer, ErrorWord& error) {
  AdapterLink link{connection};
  return dialog::deleteBlock(link, block, pdu::FileSystem::Both, kJobSteps, answer, error);
}

int RS232_BausteinLoeschen_A(TMPI_V2Class& connection, pdu::BlockId block, ByteWriter& answer, ErrorWord& error) {
  AdapterLink link{connection};
  return dialog::deleteBlock(link, block, pdu::FileSystem::Active, kJobSteps, answer, error);
}

// The pushes of a B-stack may all carry the sequence number of the first.
class BStackLink : public AdapterLink {
 public:
  using AdapterLink::AdapterLink;

  [[nodiscard]] bool mayRepeatNumber(dialog::Expect expect) const override { return expect == dialog::Expect::Push; }

  dialog::Received receive(dialog::Expect expect, std::chrono::microseconds timeout) override {
    dialog::Received received = AdapterLink::receive(expect, timeout);
    if (expect == dialog::Expect::Push) {
      if (numberOfLastPush_ == ByteReader{received.head}.u16At(kCommand)) {
        connection().FolgenummerEmpfangen = *numberOfLastPush_;
        received.inSequence = true;
      }
      numberOfLastPush_ = connection().FolgenummerEmpfangen;
    }
    return received;
  }

 private:
  std::optional<std::uint16_t> numberOfLastPush_;
};

int RS232_BStackDatenAbrufen(TMPI_V2Class& connection, ByteWriter& answer, ErrorWord& error) {
  BStackLink link{connection};
  return dialog::readBStack(link, kStackSteps, {.receive = {-4, -8}, .header = -8, .confirm = kStackSteps.confirm},
                            answer, error);
}

int RS232_UStackDatenAbrufen(TMPI_V2Class& connection, std::uint8_t selector, ByteWriter& answer, ErrorWord& error) {
  AdapterLink link{connection};
  return dialog::readStack(link, pdu::UStackDatenAbrufen(selector), kStackSteps, answer, error);
}

int RS232_LStackDatenAbrufen(TMPI_V2Class& connection, std::uint8_t first, std::uint8_t second, ByteWriter& answer,
                             ErrorWord& error) {
  AdapterLink link{connection};
  return dialog::readStack(link, pdu::LStackDatenAbrufen(first, second), kStackSteps, answer, error);
}

}  // namespace

Services pcAdapterServices() {
  Services services{
      .VariableLesen = accessVariables,
      .VariableSchreiben = accessVariables,
      .Neustart = RS232_Neustart,
      .Wiederanlauf = RS232_Wiederanlauf,
      .Stop = RS232_Stop,
      .AGKomprimieren = RS232_AGKomprimieren,
      .PasswortUebergeben = RS232_PasswortUebergeben,
      .UhrzeitAuslesen = RS232_UhrzeitAuslesen,
      .UhrzeitUebergeben = RS232_UhrzeitUebergeben,
      .InfoUeberAGAbfragen = RS232_InfoUeberAGAbfragen,
      .AnzahlBausteineImAGAbfragen = RS232_AnzahlBausteineImAGAbfragen,
      .BausteineEinesTypsImAGAbfragen = RS232_BausteineEinesTypsImAGAbfragen,
      .BausteinDatenImAGAbfragen = RS232_BausteinDatenImAGAbfragen,
      .BausteinImAGLoeschen = RS232_BausteinImAGLoeschen,
      .BausteinLoeschen_A = RS232_BausteinLoeschen_A,
      .BStackDatenAbrufen = RS232_BStackDatenAbrufen,
      .UStackDatenAbrufen = RS232_UStackDatenAbrufen,
      .LStackDatenAbrufen = RS232_LStackDatenAbrufen,
  };
  addConnect(services);
  addJobs(services);
  addResets(services);
  addTransfers(services);
  return services;
}

}  // namespace tq4::serial
