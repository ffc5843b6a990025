// The S7 services over a Brenta serial line: the shared dialogues, with this transport's step codes.
#include "support/utility.h"
#include "transport/dialog/commands.h"
#include "transport/dialog/jobs.h"
#include "transport/dialog/life_cycle.h"
#include "transport/dialog/queries.h"
#include "transport/tcp/brenta/brenta.h"
#include "transport/tcp/brenta/link.h"

namespace tq4::brenta {
namespace {

using dialog::Reference;

constexpr dialog::Steps kUsual{.send = -1, .receive = -5, .header = -6};
constexpr dialog::Steps kList{.send = -1, .receive = -5, .header = -5, .reference = Reference::Waived};
constexpr dialog::PushSteps kPush{.receive = -10, .header = -10};

int Brenta_Neustart(TMPI_V2Class& connection, ErrorWord& error) {
  BrentaLink link{connection};
  return dialog::changeMode(link, pdu::Neustart, {.send = -1, .receive = -5, .header = -6, .function = -10}, error);
}

int Brenta_Wiederanlauf(TMPI_V2Class& connection, ErrorWord& error) {
  BrentaLink link{connection};
  return dialog::hotRestart(link, kUsual, error);
}

int Brenta_Stop(TMPI_V2Class& connection, ErrorWord& error) {
  BrentaLink link{connection};
  return dialog::changeMode(link, pdu::Stop, {.send = -1, .receive = -5, .header = -6, .function = -7}, error);
}

// The line does not outlive the reset, and the server wants a new adapter for the next one.
int Brenta_AGUrloeschen(TMPI_V2Class& connection, ErrorWord& error) {
  constexpr std::uint32_t kSettleMs = 2000;

  BrentaLink link{connection};
  if (const int result = dialog::command(link, pdu::AGUrloeschen, kUsual, error); result != 0) {
    return result;
  }
  U_MyDelay(kSettleMs);
  if (error != 0) {
    return 0;
  }
  connection.KommunikationAbschliessen();
  if (connection.reintroduce(error) != 0) {
    return -400;
  }
  U_MyDelay(kSettleMs);
  if (!dialog::awaitPlcAfterReset(connection, pdu::Brenta_TeilnehmerErreichbar)) {
    return dialog::kNoStationList;
  }
  return connection.reconnect(error) == 0 ? 0 : dialog::kNotReconnected;
}

int Brenta_AGKomprimieren(TMPI_V2Class& connection, ErrorWord& error) {
  BrentaLink link{connection};
  return dialog::compress(link, kUsual, error);
}

int Brenta_RamNachRomUebertragen(TMPI_V2Class& connection, ErrorWord& error) {
  BrentaLink link{connection, std::chrono::seconds{20}};
  return dialog::copyRamToRom(link, kUsual, error);
}

int Brenta_PasswortUebergeben(TMPI_V2Class& connection, pdu::Password password, bool& accepted, ErrorWord& error) {
  BrentaLink link{connection};
  return dialog::passPassword(link, password, kUsual, accepted, error);
}

int Brenta_UhrzeitAuslesen(TMPI_V2Class& connection, std::span<std::uint8_t, 8> clock, ErrorWord& error) {
  BrentaLink link{connection};
  return dialog::readClock(link, kUsual, clock, error);
}

int Brenta_UhrzeitUebergeben(TMPI_V2Class& connection, pdu::DateAndTime clock, ErrorWord& error) {
  BrentaLink link{connection};
  return dialog::command(link, pdu::UhrzeitUebergeben(clock), kUsual, error);
}

int Brenta_InfoUeberAGAbfragen(TMPI_V2Class& connection, SzlQuery& query, ByteWriter& answer, ErrorWord& error) {
  BrentaLink link{connection};
  return dialog::readSzl(link, query, kList, dialog::SzlRefusal::Fails, answer, error);
}

int Brenta_AnzahlBausteineImAGAbfragen(TMPI_V2Class& connection, ByteWriter& answer, ErrorWord& error) {
  BrentaLink link{connection};
  return dialog::countBlocks(link, kUsual, answer, error);
}

int Brenta_BausteineEinesTypsImAGAbfragen(TMPI_V2Class& connection, std::uint16_t blockType, ByteWriter& answer,
                                          ErrorWord& error) {
  BrentaLink link{connection, BrentaLink::kUsualTimeout, BrentaLink::kBlockListMaximum};
  return dialog::listBlocks(link, blockType, {.send = -1, .receive = -5, .header = -5}, answer, error);
}

int Brenta_BausteinDatenImAGAbfragen(TMPI_V2Class& connection, BlockQuery& query, ByteWriter& answer,
                                     ErrorWord& error) {
  BrentaLink link{connection};
  return dialog::describeBlock(link, query, {.send = -1, .receive = -4, .header = -4, .reference = Reference::Waived},
                               answer, error);
}

int Brenta_BausteinImAGLoeschen(TMPI_V2Class& connection, pdu::BlockId block, ByteWriter& answer, ErrorWord& error) {
  BrentaLink link{connection};
  return dialog::deleteBlock(link, block, pdu::FileSystem::Both, kUsual, answer, error);
}

int Brenta_BStackDatenAbrufen(TMPI_V2Class& connection, ByteWriter& answer, ErrorWord& error) {
  BrentaLink link{connection};
  return dialog::readBStack(link, kList, kPush, answer, error, dialog::FirstAnswer::Unchecked);
}

int Brenta_UStackDatenAbrufen(TMPI_V2Class& connection, std::uint8_t selector, ByteWriter& answer, ErrorWord& error) {
  BrentaLink link{connection};
  return dialog::readStack(link, pdu::UStackDatenAbrufen(selector), kList, answer, error);
}

int Brenta_LStackDatenAbrufen(TMPI_V2Class& connection, std::uint8_t first, std::uint8_t second, ByteWriter& answer,
                              ErrorWord& error) {
  BrentaLink link{connection};
  return dialog::readStack(link, pdu::LStackDatenAbrufen(first, second), kList, answer, error);
}

int Brenta_StatusVariableSingleShot(TMPI_V2Class& connection, Bytes request, ByteWriter& answer, ErrorWord& error) {
  BrentaLink link{connection};
  return dialog::statusOnce(link, request, kUsual, kPush, answer, error);
}

int Brenta_SteuernVariableSingleShot(TMPI_V2Class& connection, Bytes request, ByteWriter& answer, ErrorWord& error) {
  BrentaLink link{connection};
  return dialog::controlOnce(link, request, kUsual, kPush, answer, error);
}

int startJob(TMPI_V2Class& connection, Bytes request, std::uint16_t& job, ErrorWord& error) {
  BrentaLink link{connection};
  return dialog::startJob(link, request, kUsual, job, error);
}

int Brenta_StatusVariableKontinuierlichAbfragen(TMPI_V2Class& connection, const Poll& poll, ByteWriter& answer,
                                                ErrorWord& error) {
  BrentaLink link{connection};
  return dialog::pollJob(link, poll, dialog::kStatusCycle, kUsual, kPush, answer, error);
}

int Brenta_SteuernVariableKontinuierlichAbfahren(TMPI_V2Class& connection, const Poll& poll, ByteWriter& answer,
                                                 ErrorWord& error) {
  BrentaLink link{connection};
  return dialog::pollJob(link, poll, dialog::kControlCycle, kUsual, kPush, answer, error);
}

int Brenta_BausteinstatusKontinuierlichAufrufen(TMPI_V2Class& connection, const Poll& poll, ByteWriter& answer,
                                                ErrorWord& error) {
  BrentaLink link{connection};
  return dialog::pollJob(link, poll, dialog::blockStatusCycle(0), kUsual, kPush, answer, error);
}

int Brenta_AuftragBeenden1(TMPI_V2Class& connection, std::uint16_t job, ErrorWord& error) {
  BrentaLink link{connection};
  return dialog::command(link, pdu::AuftragBeenden1(job), kUsual, error);
}

}  // namespace

Services brentaSerialServices() {
  Services services{
      .Neustart = Brenta_Neustart,
      .Wiederanlauf = Brenta_Wiederanlauf,
      .Stop = Brenta_Stop,
      .AGUrloeschen = Brenta_AGUrloeschen,
      .AGKomprimieren = Brenta_AGKomprimieren,
      .RamNachRomUebertragen = Brenta_RamNachRomUebertragen,
      .PasswortUebergeben = Brenta_PasswortUebergeben,
      .UhrzeitAuslesen = Brenta_UhrzeitAuslesen,
      .UhrzeitUebergeben = Brenta_UhrzeitUebergeben,
      .InfoUeberAGAbfragen = Brenta_InfoUeberAGAbfragen,
      .AnzahlBausteineImAGAbfragen = Brenta_AnzahlBausteineImAGAbfragen,
      .BausteineEinesTypsImAGAbfragen = Brenta_BausteineEinesTypsImAGAbfragen,
      .BausteinDatenImAGAbfragen = Brenta_BausteinDatenImAGAbfragen,
      .BausteinImAGLoeschen = Brenta_BausteinImAGLoeschen,
      .BStackDatenAbrufen = Brenta_BStackDatenAbrufen,
      .UStackDatenAbrufen = Brenta_UStackDatenAbrufen,
      .LStackDatenAbrufen = Brenta_LStackDatenAbrufen,
      .StatusVariableSingleShot = Brenta_StatusVariableSingleShot,
      .SteuernVariableSingleShot = Brenta_SteuernVariableSingleShot,
      .StatusVariableKontinuierlichEinleiten = startJob,
      .SteuernVariableKontinuierlichEinleiten = startJob,
      .BausteinstatusKontinuierlichEinleiten = startJob,
      .StatusVariableKontinuierlichAbfragen = Brenta_StatusVariableKontinuierlichAbfragen,
      .SteuernVariableKontinuierlichAbfahren = Brenta_SteuernVariableKontinuierlichAbfahren,
      .BausteinstatusKontinuierlichAufrufen = Brenta_BausteinstatusKontinuierlichAufrufen,
      .AuftragBeenden1 = Brenta_AuftragBeenden1,
  };
  addConnect(services);
  addTransfers(services);
  return services;
}

}  // namespace tq4::brenta
