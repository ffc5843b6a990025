// The S7 services over a NetLink PRO: the shared dialogues, with this gateway's step codes.
#include "transport/dialog/commands.h"
#include "transport/dialog/jobs.h"
#include "transport/dialog/life_cycle.h"
#include "transport/dialog/queries.h"
#include "transport/gateway/netlink_pro/link.h"
#include "transport/gateway/netlink_pro/netlink_pro.h"

namespace tq4::netlink_pro {
namespace {

using dialog::Reference;
using dialog::Steps;
using Head = NetLinkProLink::Head;

constexpr int kUnanswered = -8;
constexpr Steps kUsual{.send = -2, .receive = kUnanswered, .header = -9, .function = -10};
constexpr Steps kList{.send = -2, .receive = kUnanswered, .header = kUnanswered};
constexpr Steps kAnyReference{
    .send = -2, .receive = kUnanswered, .header = kUnanswered, .reference = Reference::Waived};
// A poll counts its request only once its job's push has come.
constexpr dialog::PushSteps kPush{.receive = -14, .header = -14, .countsWrongPush = false};
constexpr dialog::PushSteps kCyclicPush{
    .receive = kUnanswered, .header = -10, .countsWrongPush = false, .countsMissingPush = false};

// A host may also give a request with this gateway's head, and still with the length that it had with an adapter's.
std::optional<Bytes> NetLinkPro_BefehlUmformatieren(Bytes request) {
  constexpr std::size_t kLongestRequest = 2999;

  if (request.front() == kTelegramMark) {
    return request.subspan(kTelegramHeadSize, request.size() - pdu::kAdapterHeadSize);
  }
  return request.size() <= kLongestRequest ? std::optional{request.subspan(pdu::kAdapterHeadSize)} : std::nullopt;
}

int accessVariables(TMPI_V2Class& connection, const pdu::VariableJob& job, ByteWriter& data, ErrorWord& error) {
  NetLinkProLink link{connection};
  return dialog::accessVariables(link, job, kUsual, data, error, dialog::ClasslessCode::Refusal);
}

int NetLinkPro_Neustart(TMPI_V2Class& connection, ErrorWord& error) {
  NetLinkProLink link{connection};
  return dialog::changeMode(link, pdu::Neustart, kUsual, error);
}

int NetLinkPro_Wiederanlauf(TMPI_V2Class& connection, ErrorWord& error) {
  NetLinkProLink link{connection};
  return dialog::hotRestart(link, kUsual, error);
}

int NetLinkPro_Stop(TMPI_V2Class& connection, ErrorWord& error) {
  NetLinkProLink link{connection};
  return dialog::changeMode(link, pdu::Stop, kUsual, error);
}

int NetLinkPro_AGUrloeschen(TMPI_V2Class& connection, ErrorWord& error) {
  NetLinkProLink link{connection};
  if (const int result = dialog::command(link, pdu::AGUrloeschen, kUsual, error); result != 0 || error != 0) {
    return result;
  }
  NetLinkPro_KommunikationAbschliessen(connection);
  if (!dialog::awaitPlcAfterReset(connection, pdu::NetLinkPro_TeilnehmerErreichbar)) {
    return dialog::kNoStationList;
  }
  if (connection.reintroduce(error) != 0) {
    return dialog::kNotReconnected;
  }
  return error != 0 ? 0 : connection.reconnect(error);
}

int NetLinkPro_AGKomprimieren(TMPI_V2Class& connection, ErrorWord& error) {
  NetLinkProLink link{connection};
  return dialog::compress(link, kUsual, error);
}

int NetLinkPro_RamNachRomUebertragen(TMPI_V2Class& connection, ErrorWord& error) {
  NetLinkProLink link{connection};
  return dialog::copyRamToRom(link, kUsual, error);
}

int NetLinkPro_PasswortUebergeben(TMPI_V2Class& connection, pdu::Password password, bool& accepted, ErrorWord& error) {
  NetLinkProLink link{connection};
  return dialog::passPassword(link, password, kUsual, accepted, error);
}

int NetLinkPro_UhrzeitAuslesen(TMPI_V2Class& connection, std::span<std::uint8_t, 8> clock, ErrorWord& error) {
  NetLinkProLink link{connection};
  return dialog::readClock(link, kUsual, clock, error);
}

int NetLinkPro_UhrzeitUebergeben(TMPI_V2Class& connection, pdu::DateAndTime clock, ErrorWord& error) {
  NetLinkProLink link{connection};
  return dialog::command(link, pdu::UhrzeitUebergeben(clock), kUsual, error);
}

// Here alone a request without an answer uses its PDU reference up.
int NetLinkPro_InfoUeberAGAbfragen(TMPI_V2Class& connection, SzlQuery& query, ByteWriter& answer, ErrorWord& error) {
  NetLinkProLink link{connection};
  const int result = dialog::readSzl(link, query, kUsual, dialog::SzlRefusal::Completes, answer, error);
  if (result == kUnanswered) {
    dialog::Exchange{link, error}.advanceAll();
  }
  return result;
}

int NetLinkPro_AnzahlBausteineImAGAbfragen(TMPI_V2Class& connection, ByteWriter& answer, ErrorWord& error) {
  NetLinkProLink link{connection};
  return dialog::countBlocks(link, kUsual, answer, error);
}

int NetLinkPro_BausteineEinesTypsImAGAbfragen(TMPI_V2Class& connection, std::uint16_t blockType, ByteWriter& answer,
                                              ErrorWord& error) {
  NetLinkProLink link{connection};
  return dialog::listBlocks(link, blockType, kList, answer, error);
}

int NetLinkPro_BausteinDatenImAGAbfragen(TMPI_V2Class& connection, BlockQuery& query, ByteWriter& answer,
                                         ErrorWord& error) {
  NetLinkProLink link{connection};
  return dialog::describeBlock(link, query, kAnyReference, answer, error);
}

int NetLinkPro_BausteinImAGLoeschen(TMPI_V2Class& connection, pdu::BlockId block, ByteWriter& answer,
                                    ErrorWord& error) {
  NetLinkProLink link{connection};
  return dialog::deleteBlock(link, block, pdu::FileSystem::Both, kUsual, answer, error);
}

int NetLinkPro_BausteinLoeschen_A(TMPI_V2Class& connection, pdu::BlockId block, ByteWriter& answer, ErrorWord& error) {
  NetLinkProLink link{connection};
  return dialog::deleteBlock(link, block, pdu::FileSystem::Active, kUsual, answer, error);
}

int NetLinkPro_BStackDatenAbrufen(TMPI_V2Class& connection, ByteWriter& answer, ErrorWord& error) {
  NetLinkProLink link{connection};
  return dialog::readBStack(link, kAnyReference, {.receive = kUnanswered, .header = kUnanswered}, answer, error);
}

int NetLinkPro_UStackDatenAbrufen(TMPI_V2Class& connection, std::uint8_t selector, ByteWriter& answer,
                                  ErrorWord& error) {
  NetLinkProLink link{connection};
  return dialog::readStack(link, pdu::UStackDatenAbrufen(selector), kAnyReference, answer, error);
}

int NetLinkPro_LStackDatenAbrufen(TMPI_V2Class& connection, std::uint8_t first, std::uint8_t second, ByteWriter& answer,
                                  ErrorWord& error) {
  NetLinkProLink link{connection};
  return dialog::readStack(link, pdu::LStackDatenAbrufen(first, second), kAnyReference, answer, error);
}

int NetLinkPro_StatusVariableSingleShot(TMPI_V2Class& connection, Bytes request, ByteWriter& answer, ErrorWord& error) {
  NetLinkProLink link{connection, Head::Adapter};
  return dialog::statusOnce(link, request, kUsual, kPush, answer, error);
}

// The push is awaited after a refusal too.
int NetLinkPro_SteuernVariableSingleShot(TMPI_V2Class& connection, Bytes request, ByteWriter& answer,
                                         ErrorWord& error) {
  NetLinkProLink link{connection, Head::Adapter};
  const int result = dialog::controlOnce(link, request, kUsual, kPush, answer, error);
  if (result != 0 || error == 0 || error == errors::kBufferTooSmall) {
    return result;
  }
  ErrorWord ignored = 0;
  dialog::Exchange exchange{link, ignored};
  if (!exchange.receive(dialog::Expect::Push, kPush.receive) || !exchange.isPush(pdu::kVariableControl)) {
    return kPush.header;
  }
  exchange.deliver(answer);
  link.confirm();
  return 0;
}

template <int unanswered>
int startJob(TMPI_V2Class& connection, Bytes request, std::uint16_t& job, ErrorWord& error) {
  NetLinkProLink link{connection};
  return dialog::startJob(link, request, {.send = -2, .receive = unanswered, .header = -9}, job, error);
}

int NetLinkPro_StatusVariableKontinuierlichAbfragen(TMPI_V2Class& connection, const Poll& poll, ByteWriter& answer,
                                                    ErrorWord& error) {
  NetLinkProLink link{connection, Head::Adapter};
  return dialog::pollJob(link, poll, dialog::kStatusCycle, kUsual, kCyclicPush, answer, error);
}

// A push that does not come is a failure here.
int NetLinkPro_SteuernVariableKontinuierlichAbfahren(TMPI_V2Class& connection, const Poll& poll, ByteWriter& answer,
                                                     ErrorWord& error) {
  NetLinkProLink link{connection, Head::Adapter};
  return dialog::pollJob(link, poll, {.pending = 0}, kUsual, kPush, answer, error);
}

int NetLinkPro_BausteinstatusKontinuierlichAufrufen(TMPI_V2Class& connection, const Poll& poll, ByteWriter& answer,
                                                    ErrorWord& error) {
  NetLinkProLink link{connection, Head::Adapter};
  return dialog::pollJob(link, poll, dialog::blockStatusCycle(connection.BausteinStatusNichtBearbeitetTimeoutMs),
                         kUsual, kCyclicPush, answer, error);
}

int NetLinkPro_AuftragBeenden1(TMPI_V2Class& connection, std::uint16_t job, ErrorWord& error) {
  NetLinkProLink link{connection};
  return dialog::dropJob(link, pdu::AuftragBeenden1(job), kUsual, error);
}

}  // namespace

Services netLinkProServices() {
  Services services{
      .pduOfRequest = NetLinkPro_BefehlUmformatieren,
      .VariableLesen = accessVariables,
      .VariableSchreiben = accessVariables,
      .Neustart = NetLinkPro_Neustart,
      .Wiederanlauf = NetLinkPro_Wiederanlauf,
      .Stop = NetLinkPro_Stop,
      .AGUrloeschen = NetLinkPro_AGUrloeschen,
      .AGKomprimieren = NetLinkPro_AGKomprimieren,
      .RamNachRomUebertragen = NetLinkPro_RamNachRomUebertragen,
      .PasswortUebergeben = NetLinkPro_PasswortUebergeben,
      .UhrzeitAuslesen = NetLinkPro_UhrzeitAuslesen,
      .UhrzeitUebergeben = NetLinkPro_UhrzeitUebergeben,
      .InfoUeberAGAbfragen = NetLinkPro_InfoUeberAGAbfragen,
      .AnzahlBausteineImAGAbfragen = NetLinkPro_AnzahlBausteineImAGAbfragen,
      .BausteineEinesTypsImAGAbfragen = NetLinkPro_BausteineEinesTypsImAGAbfragen,
      .BausteinDatenImAGAbfragen = NetLinkPro_BausteinDatenImAGAbfragen,
      .BausteinImAGLoeschen = NetLinkPro_BausteinImAGLoeschen,
      .BausteinLoeschen_A = NetLinkPro_BausteinLoeschen_A,
      .BStackDatenAbrufen = NetLinkPro_BStackDatenAbrufen,
      .UStackDatenAbrufen = NetLinkPro_UStackDatenAbrufen,
      .LStackDatenAbrufen = NetLinkPro_LStackDatenAbrufen,
      .StatusVariableSingleShot = NetLinkPro_StatusVariableSingleShot,
      .SteuernVariableSingleShot = NetLinkPro_SteuernVariableSingleShot,
      .StatusVariableKontinuierlichEinleiten = startJob<-5>,
      .SteuernVariableKontinuierlichEinleiten = startJob<kUnanswered>,
      .BausteinstatusKontinuierlichEinleiten = startJob<kUnanswered>,
      .BausteinstatusKontinuierlichEinleiten_Neu = startJob<kUnanswered>,
      .StatusVariableKontinuierlichAbfragen = NetLinkPro_StatusVariableKontinuierlichAbfragen,
      .SteuernVariableKontinuierlichAbfahren = NetLinkPro_SteuernVariableKontinuierlichAbfahren,
      .BausteinstatusKontinuierlichAufrufen = NetLinkPro_BausteinstatusKontinuierlichAufrufen,
      .BausteinstatusKontinuierlichAufrufen_Neu = NetLinkPro_BausteinstatusKontinuierlichAufrufen,
      .AuftragBeenden1 = NetLinkPro_AuftragBeenden1,
  };
  addConnect(services);
  addTransfers(services);
  return services;
}

}  // namespace tq4::netlink_pro
