// The S7 services over S7ONLINE: the shared dialogues, with this transport's step codes.
#include "transport/dialog/commands.h"
#include "transport/dialog/jobs.h"
#include "transport/dialog/life_cycle.h"
#include "transport/dialog/queries.h"
#include "transport/tcp/s7online/link.h"
#include "transport/tcp/s7online/s7online.h"

namespace tq4::s7online {
namespace {

using dialog::Outcome;
using dialog::Reference;

constexpr dialog::Steps kUsual{.send = -2, .receive = -8, .header = -9, .function = -10};
constexpr dialog::Steps kDirectory{.send = -1, .receive = -2, .header = -2};
constexpr dialog::Steps kWaived{.send = -2, .receive = -8, .header = -8, .reference = Reference::Waived};
// A control poll whose push does not come, or is not its job's, counts nothing.
constexpr dialog::PushSteps kPush{.receive = -14, .header = -14, .countsWrongPush = false};
constexpr dialog::PushSteps kCyclicPush{.receive = -8, .header = -10};

int accessVariables(TMPI_V2Class& connection, const pdu::VariableJob& job, ByteWriter& data, ErrorWord& error) {
  S7OnlineLink link{connection};
  return dialog::accessVariables(link, job, kUsual, data, error);
}

int S7Online_Neustart(TMPI_V2Class& connection, ErrorWord& error) {
  S7OnlineLink link{connection};
  return dialog::changeMode(link, pdu::Neustart, kUsual, error);
}

int S7Online_Wiederanlauf(TMPI_V2Class& connection, ErrorWord& error) {
  S7OnlineLink link{connection};
  return dialog::hotRestart(link, kUsual, error);
}

int S7Online_Stop(TMPI_V2Class& connection, ErrorWord& error) {
  S7OnlineLink link{connection};
  return dialog::changeMode(link, pdu::Stop, kUsual, error);
}

bool reopenAccessPoint(TMPI_V2Class& connection) {
  const std::string name = connection.state<S7OnlineState>().S7OnlineZugangspunkt;
  int error = 0;
  return S7Online_ZugangspunktOeffnen(connection, name, error) >= 0 && error == 0;
}

int S7Online_AGUrloeschen(TMPI_V2Class& connection, ErrorWord& error) {
  S7OnlineLink link{connection};
  if (const int result = dialog::command(link, pdu::AGUrloeschen, kUsual, error); result != 0 || error != 0) {
    return result;
  }
  if (!reopenAccessPoint(connection)) {
    return -100;
  }
  if (!dialog::awaitPlcAfterReset(connection, pdu::S7Online_TeilnehmerErreichbar)) {
    return dialog::kNoStationList;
  }
  // It sends nothing here, and cannot fail.
  connection.reintroduce(error);
  return connection.reconnect(error) == 0 ? 0 : -302;
}

int S7Online_AGKomprimieren(TMPI_V2Class& connection, ErrorWord& error) {
  S7OnlineLink link{connection};
  return dialog::compress(link, kUsual, error);
}

int S7Online_RamNachRomUebertragen(TMPI_V2Class& connection, ErrorWord& error) {
  S7OnlineLink link{connection};
  return dialog::copyRamToRom(link, kUsual, error);
}

int S7Online_PasswortUebergeben(TMPI_V2Class& connection, pdu::Password password, bool& accepted, ErrorWord& error) {
  S7OnlineLink link{connection};
  return dialog::passPassword(link, password, kUsual, accepted, error);
}

int S7Online_UhrzeitAuslesen(TMPI_V2Class& connection, std::span<std::uint8_t, 8> clock, ErrorWord& error) {
  S7OnlineLink link{connection};
  return dialog::readClock(link, kUsual, clock, error);
}

int S7Online_UhrzeitUebergeben(TMPI_V2Class& connection, pdu::DateAndTime clock, ErrorWord& error) {
  S7OnlineLink link{connection};
  return dialog::command(link, pdu::UhrzeitUebergeben(clock), kUsual, error);
}

int S7Online_InfoUeberAGAbfragen(TMPI_V2Class& connection, SzlQuery& query, ByteWriter& answer, ErrorWord& error) {
  S7OnlineLink link{connection};
  return dialog::readSzl(link, query, kDirectory, dialog::SzlRefusal::Completes, answer, error);
}

int S7Online_AnzahlBausteineImAGAbfragen(TMPI_V2Class& connection, ByteWriter& answer, ErrorWord& error) {
  S7OnlineLink link{connection};
  return dialog::countBlocks(link, {.send = -1, .receive = -2, .header = -9}, answer, error);
}

int S7Online_BausteineEinesTypsImAGAbfragen(TMPI_V2Class& connection, std::uint16_t blockType, ByteWriter& answer,
                                            ErrorWord& error) {
  S7OnlineLink link{connection};
  return dialog::listBlocks(link, blockType, kDirectory, answer, error);
}

int S7Online_BausteinDatenImAGAbfragen(TMPI_V2Class& connection, BlockQuery& query, ByteWriter& answer,
                                       ErrorWord& error) {
  S7OnlineLink link{connection};
  return dialog::describeBlock(link, query, kWaived, answer, error);
}

int S7Online_BausteinImAGLoeschen(TMPI_V2Class& connection, pdu::BlockId block, ByteWriter& answer, ErrorWord& error) {
  S7OnlineLink link{connection};
  return dialog::deleteBlock(link, block, pdu::FileSystem::Both, kUsual, answer, error);
}

int S7Online_BausteinLoeschen_A(TMPI_V2Class& connection, pdu::BlockId block, ByteWriter& answer, ErrorWord& error) {
  S7OnlineLink link{connection};
  return dialog::deleteBlock(link, block, pdu::FileSystem::Active, kUsual, answer, error);
}

int S7Online_BStackDatenAbrufen(TMPI_V2Class& connection, ByteWriter& answer, ErrorWord& error) {
  S7OnlineLink link{connection};
  return dialog::readBStack(link, kWaived, {.receive = -8, .header = -8}, answer, error);
}

int S7Online_UStackDatenAbrufen(TMPI_V2Class& connection, std::uint8_t selector, ByteWriter& answer, ErrorWord& error) {
  S7OnlineLink link{connection};
  return dialog::readStack(link, pdu::UStackDatenAbrufen(selector),
                           {.send = -1, .receive = -8, .header = -8, .reference = Reference::Waived}, answer, error);
}

int S7Online_LStackDatenAbrufen(TMPI_V2Class& connection, std::uint8_t first, std::uint8_t second, ByteWriter& answer,
                                ErrorWord& error) {
  S7OnlineLink link{connection};
  return dialog::readStack(link, pdu::LStackDatenAbrufen(first, second), kWaived, answer, error);
}

int S7Online_StatusVariableSingleShot(TMPI_V2Class& connection, Bytes request, ByteWriter& answer, ErrorWord& error) {
  S7OnlineLink link{connection};
  return dialog::statusOnce(link, request, kUsual, kPush, answer, error);
}

int S7Online_SteuernVariableSingleShot(TMPI_V2Class& connection, Bytes request, ByteWriter& answer, ErrorWord& error) {
  S7OnlineLink link{connection};
  return dialog::controlOnce(link, request, kUsual, kPush, answer, error);
}

int S7Online_StatusVariableKontinuierlichEinleiten(TMPI_V2Class& connection, Bytes request, std::uint16_t& job,
                                                   ErrorWord& error) {
  S7OnlineLink link{connection};
  return dialog::startJob(link, request, {.send = -2, .receive = -5, .header = -9}, job, error);
}

int startJob(TMPI_V2Class& connection, Bytes request, std::uint16_t& job, ErrorWord& error) {
  S7OnlineLink link{connection};
  return dialog::startJob(link, request, kUsual, job, error);
}

// A PLC that has refused a poll need not push, so then the wait for the push has to have an end.
class PollLink : public S7OnlineLink {
 public:
  // `silence` is what it means when SIMATIC NET ends the wait for an accepted poll without a push.
  PollLink(TMPI_V2Class& connection, const ErrorWord& verdict, Outcome::Kind silence = Outcome::Silent)
      : S7OnlineLink{connection}, verdict_{verdict}, silence_{silence} {}

  dialog::Received receive(dialog::Expect expect, std::chrono::microseconds timeout) override {
    return S7OnlineLink::receive(expect, verdict_ != 0 ? kBriefWait : timeout);
  }

 private:
  Fetched fetch(dialog::Expect expect, std::chrono::milliseconds timeout) override {
    const Fetched next = S7OnlineLink::fetch(expect, timeout);
    return verdict_ == 0 && next.outcome.kind == Outcome::Silent ? Fetched{{silence_}} : next;
  }

  const ErrorWord& verdict_;
  Outcome::Kind silence_;
};

int S7Online_StatusVariableKontinuierlichAbfragen(TMPI_V2Class& connection, const Poll& poll, ByteWriter& answer,
                                                  ErrorWord& error) {
  PollLink link{connection, error};
  return dialog::pollJob(link, poll, dialog::kStatusCycle, kUsual, kCyclicPush, answer, error);
}

int S7Online_SteuernVariableKontinuierlichAbfahren(TMPI_V2Class& connection, const Poll& poll, ByteWriter& answer,
                                                   ErrorWord& error) {
  PollLink link{connection, error, Outcome::Failed};
  return dialog::pollJob(link, poll, dialog::kControlCycle, kUsual, kPush, answer, error);
}

int S7Online_BausteinstatusKontinuierlichAufrufen(TMPI_V2Class& connection, const Poll& poll, ByteWriter& answer,
                                                  ErrorWord& error) {
  dialog::Cycle cycle = dialog::blockStatusCycle(connection.BausteinStatusNichtBearbeitetTimeoutMs);
  if (cycle.wait.count() == 0) {
    cycle.wait = connection.state<S7OnlineState>().S7OnlineTimeOut;
  }
  PollLink link{connection, error};
  return dialog::pollJob(link, poll, cycle, kUsual, kCyclicPush, answer, error);
}

int S7Online_AuftragBeenden1(TMPI_V2Class& connection, std::uint16_t job, ErrorWord& error) {
  S7OnlineLink link{connection};
  return dialog::dropJob(link, pdu::AuftragBeenden1(job), kUsual, error);
}

}  // namespace

Services s7OnlineServices() {
  Services services{
      .VariableLesen = accessVariables,
      .VariableSchreiben = accessVariables,
      .Neustart = S7Online_Neustart,
      .Wiederanlauf = S7Online_Wiederanlauf,
      .Stop = S7Online_Stop,
      .AGUrloeschen = S7Online_AGUrloeschen,
      .AGKomprimieren = S7Online_AGKomprimieren,
      .RamNachRomUebertragen = S7Online_RamNachRomUebertragen,
      .PasswortUebergeben = S7Online_PasswortUebergeben,
      .UhrzeitAuslesen = S7Online_UhrzeitAuslesen,
      .UhrzeitUebergeben = S7Online_UhrzeitUebergeben,
      .InfoUeberAGAbfragen = S7Online_InfoUeberAGAbfragen,
      .AnzahlBausteineImAGAbfragen = S7Online_AnzahlBausteineImAGAbfragen,
      .BausteineEinesTypsImAGAbfragen = S7Online_BausteineEinesTypsImAGAbfragen,
      .BausteinDatenImAGAbfragen = S7Online_BausteinDatenImAGAbfragen,
      .BausteinImAGLoeschen = S7Online_BausteinImAGLoeschen,
      .BausteinLoeschen_A = S7Online_BausteinLoeschen_A,
      .BStackDatenAbrufen = S7Online_BStackDatenAbrufen,
      .UStackDatenAbrufen = S7Online_UStackDatenAbrufen,
      .LStackDatenAbrufen = S7Online_LStackDatenAbrufen,
      .StatusVariableSingleShot = S7Online_StatusVariableSingleShot,
      .SteuernVariableSingleShot = S7Online_SteuernVariableSingleShot,
      .StatusVariableKontinuierlichEinleiten = S7Online_StatusVariableKontinuierlichEinleiten,
      .SteuernVariableKontinuierlichEinleiten = startJob,
      .BausteinstatusKontinuierlichEinleiten = startJob,
      .BausteinstatusKontinuierlichEinleiten_Neu = startJob,
      .StatusVariableKontinuierlichAbfragen = S7Online_StatusVariableKontinuierlichAbfragen,
      .SteuernVariableKontinuierlichAbfahren = S7Online_SteuernVariableKontinuierlichAbfahren,
      .BausteinstatusKontinuierlichAufrufen = S7Online_BausteinstatusKontinuierlichAufrufen,
      .BausteinstatusKontinuierlichAufrufen_Neu = S7Online_BausteinstatusKontinuierlichAufrufen,
      .AuftragBeenden1 = S7Online_AuftragBeenden1,
  };
  addConnect(services);
  addTransfers(services);
  return services;
}

}  // namespace tq4::s7online
