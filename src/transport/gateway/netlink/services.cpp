// The S7 services over a NetLink: the shared dialogues, with this gateway's step codes.
#include "transport/dialog/commands.h"
#include "transport/dialog/jobs.h"
#include "transport/dialog/life_cycle.h"
#include "transport/dialog/patient_link.h"
#include "transport/dialog/queries.h"
#include "transport/gateway/netlink/link.h"
#include "transport/gateway/netlink/netlink.h"

namespace tq4::netlink {
namespace {

using dialog::Outcome;
using dialog::Reference;
using dialog::StepCode;
using dialog::Steps;
using Head = NetLinkLink::Head;

constexpr StepCode kSend{-2, -1, -2, -3};
constexpr StepCode kReceive{-4, -5};

// Most services differ only in the code from which their closing acknowledges count.
constexpr Steps closingFrom(int code, int function = -1) {
  return {.send = kSend, .receive = kReceive, .header = -6, .function = function, .confirm = StepCode::from(code)};
}

constexpr Steps kUsual = closingFrom(-7);
constexpr Steps kList{.send = kSend, .receive = kReceive, .header = -5, .confirm = {-6, -7}};
constexpr Steps kStack{
    .send = kSend, .receive = kReceive, .header = -5, .confirm = {-6, -7}, .reference = Reference::Waived};
constexpr dialog::PushSteps kPush{.receive = {-9, -10}, .header = -10, .confirm = {-11, -12}};
constexpr dialog::PushSteps kCyclicPush{.receive = {-9, -5}, .header = -10, .confirm = {-11, -12}};

// For the dialogue whose final acknowledge is followed by one more acknowledge message, as stage 2.
class TrailingLink : public NetLinkLink {
 public:
  using NetLinkLink::NetLinkLink;

  Outcome confirm() override {
    const Outcome outcome = NetLinkLink::confirm();
    return !outcome.done() || acknowledge() ? outcome : Outcome::failedAt(2);
  }
};

// The status single shot waits for its answer even when the job was refused.
class HopefulLink : public NetLinkLink {
 public:
  using NetLinkLink::NetLinkLink;

  Outcome sendJob(Bytes pdu, Secret secret) override {
    const Outcome outcome = NetLinkLink::sendJob(pdu, secret);
    refused = outcome.kind == Outcome::Refused;
    return refused ? Outcome::of(true) : outcome;
  }

  bool refused = false;
};

// Block information is awaited right after the short acknowledge, with no acknowledge message in between.
class HastyLink : public NetLinkLink {
 public:
  using NetLinkLink::NetLinkLink;

  dialog::Received receive(dialog::Expect expect, std::chrono::microseconds timeout) override {
    skipAcknowledge();
    return NetLinkLink::receive(expect, timeout);
  }
};

int accessVariables(TMPI_V2Class& connection, const pdu::VariableJob& job, ByteWriter& data, ErrorWord& error) {
  NetLinkLink link{connection};
  return dialog::accessVariables(link, job, closingFrom(-8), data, error);
}

int NetLink_Neustart(TMPI_V2Class& connection, ErrorWord& error) {
  NetLinkLink link{connection};
  return dialog::changeMode(link, pdu::Neustart, closingFrom(-8, -10), error);
}

int NetLink_Wiederanlauf(TMPI_V2Class& connection, ErrorWord& error) {
  NetLinkLink link{connection};
  return dialog::hotRestart(link, closingFrom(-8), error);
}

int NetLink_Stop(TMPI_V2Class& connection, ErrorWord& error) {
  NetLinkLink link{connection};
  return dialog::changeMode(link, pdu::Stop, closingFrom(-8, -7), error);
}

int command(TMPI_V2Class& connection, Bytes request, ErrorWord& error) {
  NetLinkLink link{connection};
  return dialog::command(link, request, kUsual, error);
}

int NetLink_AGUrloeschen(TMPI_V2Class& connection, ErrorWord& error) {
  if (const int result = command(connection, pdu::AGUrloeschen, error); result != 0 || error != 0) {
    return result;
  }
  NetLink_KommunikationAbschliessen(connection);
  if (!dialog::awaitPlcAfterReset(connection, pdu::NetLink_TeilnehmerErreichbar)) {
    return dialog::kNoStationList;
  }
  return connection.reconnect(error) != 0 && error == 0 ? dialog::kNotReconnected : 0;
}

int NetLink_AGKomprimieren(TMPI_V2Class& connection, ErrorWord& error) {
  NetLinkLink link{connection};
  return dialog::compress(link, closingFrom(-6), error);
}

int NetLink_RamNachRomUebertragen(TMPI_V2Class& connection, ErrorWord& error) {
  dialog::PatientLink<NetLinkLink> link{connection};
  return dialog::copyRamToRom(link, kUsual, error);
}

int NetLink_PasswortUebergeben(TMPI_V2Class& connection, pdu::Password password, bool& accepted, ErrorWord& error) {
  NetLinkLink link{connection};
  return dialog::passPassword(link, password, kUsual, accepted, error);
}

int NetLink_UhrzeitAuslesen(TMPI_V2Class& connection, std::span<std::uint8_t, 8> clock, ErrorWord& error) {
  NetLinkLink link{connection};
  return dialog::readClock(link, kUsual, clock, error);
}

int NetLink_UhrzeitUebergeben(TMPI_V2Class& connection, pdu::DateAndTime clock, ErrorWord& error) {
  return command(connection, pdu::UhrzeitUebergeben(clock), error);
}

int NetLink_InfoUeberAGAbfragen(TMPI_V2Class& connection, SzlQuery& query, ByteWriter& answer, ErrorWord& error) {
  NetLinkLink link{connection};
  if (query.followUp) {
    link.skipAcknowledge();
  }
  const int result =
      dialog::readSzl(link, query, {.send = {-1, -1, -2, -3}, .receive = kReceive, .header = -5, .confirm = -6},
                      dialog::SzlRefusal::Fails, answer, error);
  // An acknowledge message ends this exchange, also when the job was refused.
  if (result != 0 || link.acknowledge()) {
    return result;
  }
  return error == errors::kJobRefused ? -4 : -7;
}

int NetLink_AnzahlBausteineImAGAbfragen(TMPI_V2Class& connection, ByteWriter& answer, ErrorWord& error) {
  NetLinkLink link{connection, Head::Indication};
  return dialog::countBlocks(link, closingFrom(-8), answer, error);
}

int NetLink_BausteineEinesTypsImAGAbfragen(TMPI_V2Class& connection, std::uint16_t blockType, ByteWriter& answer,
                                           ErrorWord& error) {
  NetLinkLink link{connection};
  return dialog::listBlocks(link, blockType, kList, answer, error);
}

int NetLink_BausteinDatenImAGAbfragen(TMPI_V2Class& connection, BlockQuery& query, ByteWriter& answer,
                                      ErrorWord& error) {
  HastyLink link{connection};
  return dialog::describeBlock(
      link, query, {.send = kSend, .receive = -4, .header = -4, .confirm = {-5, -6}, .reference = Reference::Waived},
      answer, error);
}

int NetLink_BausteinImAGLoeschen(TMPI_V2Class& connection, pdu::BlockId block, ByteWriter& answer, ErrorWord& error) {
  NetLinkLink link{connection, Head::Indication};
  return dialog::deleteBlock(link, block, pdu::FileSystem::Both, closingFrom(-6), answer, error);
}

int NetLink_BausteinLoeschen_A(TMPI_V2Class& connection, pdu::BlockId block, ByteWriter& answer, ErrorWord& error) {
  NetLinkLink link{connection, Head::Indication};
  return dialog::deleteBlock(link, block, pdu::FileSystem::Active, closingFrom(-6), answer, error);
}

int NetLink_BStackDatenAbrufen(TMPI_V2Class& connection, ByteWriter& answer, ErrorWord& error) {
  NetLinkLink link{connection};
  return dialog::readBStack(link, kStack, kPush, answer, error);
}

int NetLink_UStackDatenAbrufen(TMPI_V2Class& connection, std::uint8_t selector, ByteWriter& answer, ErrorWord& error) {
  NetLinkLink link{connection};
  return dialog::readStack(link, pdu::UStackDatenAbrufen(selector), kStack, answer, error);
}

int NetLink_LStackDatenAbrufen(TMPI_V2Class& connection, std::uint8_t first, std::uint8_t second, ByteWriter& answer,
                               ErrorWord& error) {
  NetLinkLink link{connection};
  return dialog::readStack(link, pdu::LStackDatenAbrufen(first, second), kStack, answer, error);
}

int NetLink_StatusVariableSingleShot(TMPI_V2Class& connection, Bytes request, ByteWriter& answer, ErrorWord& error) {
  HopefulLink link{connection};
  const int result = dialog::statusOnce(link, request, kUsual, kPush, answer, error);
  error = error == 0 && link.refused ? errors::kJobRefused : error;
  return result;
}

int NetLink_SteuernVariableSingleShot(TMPI_V2Class& connection, Bytes request, ByteWriter& answer, ErrorWord& error) {
  NetLinkLink link{connection};
  return dialog::controlOnce(link, request, kUsual, kPush, answer, error);
}

int startJob(TMPI_V2Class& connection, Bytes request, std::uint16_t& job, ErrorWord& error) {
  NetLinkLink link{connection};
  return dialog::startJob(link, request, kUsual, job, error);
}

int pollJob(NetLinkLink&& link, const Poll& poll, const dialog::Cycle& cycle, ByteWriter& answer, ErrorWord& error) {
  if (poll.receiveOnly) {
    link.skipAcknowledge();
  }
  return dialog::pollJob(link, poll, cycle, kUsual, kCyclicPush, answer, error);
}

int NetLink_StatusVariableKontinuierlichAbfragen(TMPI_V2Class& connection, const Poll& poll, ByteWriter& answer,
                                                 ErrorWord& error) {
  return pollJob(NetLinkLink{connection}, poll, dialog::kStatusCycle, answer, error);
}

int NetLink_SteuernVariableKontinuierlichAbfahren(TMPI_V2Class& connection, const Poll& poll, ByteWriter& answer,
                                                  ErrorWord& error) {
  // The acknowledge in front of a push counts as a step even when nobody wants the push.
  if (poll.discard && !poll.receiveOnly) {
    return pollJob(TrailingLink{connection}, poll, dialog::kControlCycle, answer, error);
  }
  return pollJob(NetLinkLink{connection}, poll, dialog::kControlCycle, answer, error);
}

int NetLink_BausteinstatusKontinuierlichAufrufen(TMPI_V2Class& connection, const Poll& poll, ByteWriter& answer,
                                                 ErrorWord& error) {
  return pollJob(NetLinkLink{connection}, poll,
                 dialog::blockStatusCycle(connection.BausteinStatusNichtBearbeitetTimeoutMs), answer, error);
}

int NetLink_AuftragBeenden1(TMPI_V2Class& connection, std::uint16_t job, ErrorWord& error) {
  return command(connection, pdu::AuftragBeenden1(job), error);
}

}  // namespace

Services netLinkServices() {
  Services services{
      .VariableLesen = accessVariables,
      .VariableSchreiben = accessVariables,
      .Neustart = NetLink_Neustart,
      .Wiederanlauf = NetLink_Wiederanlauf,
      .Stop = NetLink_Stop,
      .AGUrloeschen = NetLink_AGUrloeschen,
      .AGKomprimieren = NetLink_AGKomprimieren,
      .RamNachRomUebertragen = NetLink_RamNachRomUebertragen,
      .PasswortUebergeben = NetLink_PasswortUebergeben,
      .UhrzeitAuslesen = NetLink_UhrzeitAuslesen,
      .UhrzeitUebergeben = NetLink_UhrzeitUebergeben,
      .InfoUeberAGAbfragen = NetLink_InfoUeberAGAbfragen,
      .AnzahlBausteineImAGAbfragen = NetLink_AnzahlBausteineImAGAbfragen,
      .BausteineEinesTypsImAGAbfragen = NetLink_BausteineEinesTypsImAGAbfragen,
      .BausteinDatenImAGAbfragen = NetLink_BausteinDatenImAGAbfragen,
      .BausteinImAGLoeschen = NetLink_BausteinImAGLoeschen,
      .BausteinLoeschen_A = NetLink_BausteinLoeschen_A,
      .BStackDatenAbrufen = NetLink_BStackDatenAbrufen,
      .UStackDatenAbrufen = NetLink_UStackDatenAbrufen,
      .LStackDatenAbrufen = NetLink_LStackDatenAbrufen,
      .StatusVariableSingleShot = NetLink_StatusVariableSingleShot,
      .SteuernVariableSingleShot = NetLink_SteuernVariableSingleShot,
      .StatusVariableKontinuierlichEinleiten = startJob,
      .SteuernVariableKontinuierlichEinleiten = startJob,
      .BausteinstatusKontinuierlichEinleiten = startJob,
      .BausteinstatusKontinuierlichEinleiten_Neu = startJob,
      .StatusVariableKontinuierlichAbfragen = NetLink_StatusVariableKontinuierlichAbfragen,
      .SteuernVariableKontinuierlichAbfahren = NetLink_SteuernVariableKontinuierlichAbfahren,
      .BausteinstatusKontinuierlichAufrufen = NetLink_BausteinstatusKontinuierlichAufrufen,
      .BausteinstatusKontinuierlichAufrufen_Neu = NetLink_BausteinstatusKontinuierlichAufrufen,
      .AuftragBeenden1 = NetLink_AuftragBeenden1,
  };
  addConnect(services);
  addTransfers(services);
  return services;
}

}  // namespace tq4::netlink
