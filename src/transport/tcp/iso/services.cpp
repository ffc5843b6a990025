// The S7 services over ISO-on-TCP: the shared dialogues, with this transport's step codes.
#include "support/utility.h"
#include "transport/dialog/commands.h"
#include "transport/dialog/jobs.h"
#include "transport/dialog/patient_link.h"
#include "transport/dialog/queries.h"
#include "transport/tcp/iso/iso.h"
#include "transport/tcp/iso/link.h"

namespace tq4::iso {
namespace {

using dialog::Reference;

constexpr dialog::Steps kUsual{.send = -1, .receive = -5, .header = -6, .confirm = -8};
constexpr dialog::Steps kPiService{.send = -1, .receive = -5, .header = -6, .confirm = -7};
constexpr dialog::Steps kStack{.send = -1, .receive = -5, .header = -5, .confirm = -7, .reference = Reference::Waived};
constexpr dialog::PushSteps kPush{.receive = -10, .header = -10, .confirm = -12};
constexpr dialog::PushSteps kCyclicPush{.receive = -5, .header = -10, .confirm = -12};

int accessVariables(TMPI_V2Class& connection, const pdu::VariableJob& job, ByteWriter& data, ErrorWord& error) {
  IsoLink link{connection};
  return dialog::accessVariables(link, job, {.send = -2, .receive = -3, .header = -4, .confirm = -9}, data, error);
}

int RFC1006_DatenDirektAnCpuSenden(TMPI_V2Class& connection, Bytes request, ByteWriter& answer, ErrorWord& error) {
  IsoLink link{connection};
  return dialog::passThrough(link, request, {.send = -1, .receive = -5, .confirm = -5}, answer, error);
}

int RFC1006_Neustart(TMPI_V2Class& connection, ErrorWord& error) {
  IsoLink link{connection};
  return dialog::changeMode(link, pdu::Neustart,
                            {.send = -1, .receive = -5, .header = -6, .function = -10, .confirm = -9}, error);
}

int RFC1006_Wiederanlauf(TMPI_V2Class& connection, ErrorWord& error) {
  IsoLink link{connection};
  return dialog::hotRestart(link, {.send = -1, .receive = -5, .header = -6, .confirm = -9}, error);
}

int RFC1006_Stop(TMPI_V2Class& connection, ErrorWord& error) {
  IsoLink link{connection};
  return dialog::changeMode(link, pdu::Stop, {.send = -1, .receive = -5, .header = -6, .function = -7, .confirm = -9},
                            error);
}

// The TCP connection outlives the reset; the CPU only needs time.
int RFC1006_AGUrloeschen(TMPI_V2Class& connection, ErrorWord& error) {
  IsoLink link{connection};
  const int result = dialog::command(link, pdu::AGUrloeschen, kUsual, error);
  if (result == 0 && error == 0) {
    U_MyDelay(3000);
  }
  return result;
}

int RFC1006_AGKomprimieren(TMPI_V2Class& connection, ErrorWord& error) {
  IsoLink link{connection};
  return dialog::compress(link, kPiService, error);
}

int RFC1006_RamNachRomUebertragen(TMPI_V2Class& connection, ErrorWord& error) {
  dialog::PatientLink<IsoLink> link{connection};
  return dialog::copyRamToRom(link, kUsual, error);
}

int RFC1006_PasswortUebergeben(TMPI_V2Class& connection, pdu::Password password, bool& accepted, ErrorWord& error) {
  IsoLink link{connection};
  return dialog::passPassword(link, password, {.send = -1, .receive = -6, .header = -6, .confirm = -8}, accepted,
                              error);
}

int RFC1006_UhrzeitAuslesen(TMPI_V2Class& connection, std::span<std::uint8_t, 8> clock, ErrorWord& error) {
  IsoLink link{connection};
  return dialog::readClock(link, {.send = -1, .receive = -5, .header = -6, .confirm = dialog::kUnchecked}, clock,
                           error);
}

int RFC1006_UhrzeitUebergeben(TMPI_V2Class& connection, pdu::DateAndTime clock, ErrorWord& error) {
  IsoLink link{connection};
  return dialog::command(link, pdu::UhrzeitUebergeben(clock), kUsual, error);
}

int RFC1006_InfoUeberAGAbfragen(TMPI_V2Class& connection, SzlQuery& query, ByteWriter& answer, ErrorWord& error) {
  IsoLink link{connection};
  return dialog::readSzl(link, query, {.send = -1, .receive = -5, .header = -5, .confirm = -5},
                         dialog::SzlRefusal::Fails, answer, error);
}

int RFC1006_AnzahlBausteineImAGAbfragen(TMPI_V2Class& connection, ByteWriter& answer, ErrorWord& error) {
  IsoLink link{connection};
  return dialog::countBlocks(link, {.send = -1, .receive = -5, .header = -6, .confirm = -9}, answer, error);
}

int RFC1006_BausteineEinesTypsImAGAbfragen(TMPI_V2Class& connection, std::uint16_t blockType, ByteWriter& answer,
                                           ErrorWord& error) {
  IsoLink link{connection};
  return dialog::listBlocks(link, blockType, {.send = -1, .receive = -5, .header = -5, .confirm = -7}, answer, error);
}

int RFC1006_BausteinDatenImAGAbfragen(TMPI_V2Class& connection, BlockQuery& query, ByteWriter& answer,
                                      ErrorWord& error) {
  IsoLink link{connection};
  return dialog::describeBlock(link, query,
                               {.send = -1, .receive = -4, .header = -4, .confirm = -6, .reference = Reference::Waived},
                               answer, error);
}

int RFC1006_BausteinImAGLoeschen(TMPI_V2Class& connection, pdu::BlockId block, ByteWriter& answer, ErrorWord& error) {
  IsoLink link{connection};
  return dialog::deleteBlock(link, block, pdu::FileSystem::Both, kPiService, answer, error);
}

int RFC1006_BausteinLoeschen_A(TMPI_V2Class& connection, pdu::BlockId block, ByteWriter& answer, ErrorWord& error) {
  IsoLink link{connection};
  return dialog::deleteBlock(link, block, pdu::FileSystem::Active, kPiService, answer, error);
}

int RFC1006_BStackDatenAbrufen(TMPI_V2Class& connection, ByteWriter& answer, ErrorWord& error) {
  IsoLink link{connection};
  return dialog::readBStack(link, kStack, kPush, answer, error);
}

int RFC1006_UStackDatenAbrufen(TMPI_V2Class& connection, std::uint8_t selector, ByteWriter& answer, ErrorWord& error) {
  IsoLink link{connection};
  return dialog::readStack(link, pdu::UStackDatenAbrufen(selector), kStack, answer, error);
}

int RFC1006_LStackDatenAbrufen(TMPI_V2Class& connection, std::uint8_t first, std::uint8_t second, ByteWriter& answer,
                               ErrorWord& error) {
  IsoLink link{connection};
  return dialog::readStack(link, pdu::LStackDatenAbrufen(first, second), kStack, answer, error);
}

int RFC1006_StatusVariableSingleShot(TMPI_V2Class& connection, Bytes request, ByteWriter& answer, ErrorWord& error) {
  IsoLink link{connection};
  return dialog::statusOnce(link, request, kUsual, kPush, answer, error);
}

int RFC1006_SteuernVariableSingleShot(TMPI_V2Class& connection, Bytes request, ByteWriter& answer, ErrorWord& error) {
  IsoLink link{connection};
  return dialog::controlOnce(link, request, kUsual, kPush, answer, error);
}

int startJob(TMPI_V2Class& connection, Bytes request, std::uint16_t& job, ErrorWord& error) {
  IsoLink link{connection};
  return dialog::startJob(link, request, kUsual, job, error);
}

int RFC1006_StatusVariableKontinuierlichAbfragen(TMPI_V2Class& connection, const Poll& poll, ByteWriter& answer,
                                                 ErrorWord& error) {
  IsoLink link{connection};
  return dialog::pollJob(link, poll, dialog::kStatusCycle, kUsual, kCyclicPush, answer, error);
}

int RFC1006_SteuernVariableKontinuierlichAbfahren(TMPI_V2Class& connection, const Poll& poll, ByteWriter& answer,
                                                  ErrorWord& error) {
  IsoLink link{connection};
  return dialog::pollJob(link, poll, dialog::kControlCycle, kUsual, kCyclicPush, answer, error);
}

int RFC1006_BausteinstatusKontinuierlichAufrufen(TMPI_V2Class& connection, const Poll& poll, ByteWriter& answer,
                                                 ErrorWord& error) {
  IsoLink link{connection};
  return dialog::pollJob(link, poll, dialog::blockStatusCycle(connection.BausteinStatusNichtBearbeitetTimeoutMs),
                         kUsual, kCyclicPush, answer, error);
}

int RFC1006_AuftragBeenden1(TMPI_V2Class& connection, std::uint16_t job, ErrorWord& error) {
  IsoLink link{connection};
  return dialog::command(link, pdu::AuftragBeenden1(job), kUsual, error);
}

}  // namespace

Services isoOnTcpServices() {
  Services services{
      .VariableLesen = accessVariables,
      .VariableSchreiben = accessVariables,
      .DatenDirektAnCpuSenden = RFC1006_DatenDirektAnCpuSenden,
      .Neustart = RFC1006_Neustart,
      .Wiederanlauf = RFC1006_Wiederanlauf,
      .Stop = RFC1006_Stop,
      .AGUrloeschen = RFC1006_AGUrloeschen,
      .AGKomprimieren = RFC1006_AGKomprimieren,
      .RamNachRomUebertragen = RFC1006_RamNachRomUebertragen,
      .PasswortUebergeben = RFC1006_PasswortUebergeben,
      .UhrzeitAuslesen = RFC1006_UhrzeitAuslesen,
      .UhrzeitUebergeben = RFC1006_UhrzeitUebergeben,
      .InfoUeberAGAbfragen = RFC1006_InfoUeberAGAbfragen,
      .AnzahlBausteineImAGAbfragen = RFC1006_AnzahlBausteineImAGAbfragen,
      .BausteineEinesTypsImAGAbfragen = RFC1006_BausteineEinesTypsImAGAbfragen,
      .BausteinDatenImAGAbfragen = RFC1006_BausteinDatenImAGAbfragen,
      .BausteinImAGLoeschen = RFC1006_BausteinImAGLoeschen,
      .BausteinLoeschen_A = RFC1006_BausteinLoeschen_A,
      .BStackDatenAbrufen = RFC1006_BStackDatenAbrufen,
      .UStackDatenAbrufen = RFC1006_UStackDatenAbrufen,
      .LStackDatenAbrufen = RFC1006_LStackDatenAbrufen,
      .StatusVariableSingleShot = RFC1006_StatusVariableSingleShot,
      .SteuernVariableSingleShot = RFC1006_SteuernVariableSingleShot,
      .StatusVariableKontinuierlichEinleiten = startJob,
      .SteuernVariableKontinuierlichEinleiten = startJob,
      .BausteinstatusKontinuierlichEinleiten = startJob,
      .BausteinstatusKontinuierlichEinleiten_Neu = startJob,
      .StatusVariableKontinuierlichAbfragen = RFC1006_StatusVariableKontinuierlichAbfragen,
      .SteuernVariableKontinuierlichAbfahren = RFC1006_SteuernVariableKontinuierlichAbfahren,
      .BausteinstatusKontinuierlichAufrufen = RFC1006_BausteinstatusKontinuierlichAufrufen,
      .BausteinstatusKontinuierlichAufrufen_Neu = RFC1006_BausteinstatusKontinuierlichAufrufen,
      .AuftragBeenden1 = RFC1006_AuftragBeenden1,
  };
  addConnect(services);
  addTransfers(services);
  return services;
}

}  // namespace tq4::iso
