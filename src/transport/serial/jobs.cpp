// Variable status, variable control and block status over the PC adapter.
#include "transport/dialog/jobs.h"

#include <algorithm>

#include "transport/serial/link.h"
#include "transport/serial/serial.h"

namespace tq4::serial {
namespace {

using dialog::Exchange;
using dialog::StepCode;

constexpr dialog::PushSteps kPush{.receive = StepCode::from(-13), .header = -14, .confirm = StepCode::from(-15)};
constexpr dialog::PushSteps kCyclicPush{
    .receive = -14, .header = -14, .confirm = kPush.confirm, .countsWrongPush = false};

// The acknowledgement of a request for a push counts as soon as our final acknowledge for it is written.
int countAcknowledgement(TMPI_V2Class& connection, int result) {
  if (result == kLastDleMissing) {
    pdu::S7_FolgenummerEmpfangenWeiter(connection.FolgenummerEmpfangen);
  }
  return result;
}

// A refusal other than the `tolerated` one ends it without a final acknowledge.
int announce(TMPI_V2Class& connection, Bytes request, std::optional<ErrorWord> tolerated, ErrorWord& error) {
  AdapterLink link{connection};
  Exchange exchange{link, error};
  if (!exchange.ask(request, kJobSteps)) {
    return exchange.result();
  }
  const ErrorWord verdict = pdu::userdataError(exchange.pdu());
  if (verdict != tolerated) {
    if (!exchange.isResponse(pdu::functionOf(request))) {
      return kJobSteps.header;
    }
    if (highByte(verdict) != 0) {
      link.line().RS232_ZeichenSchreiben(DLE);
      error = verdict;
      return 0;
    }
  }
  return exchange.finish(kJobSteps.confirm);
}

int RS232_AuftragAnkuendigen(TMPI_V2Class& connection, ErrorWord& error) {
  return announce(connection, pdu::AuftragAnkuendigen, std::nullopt, error);
}

int RS232_StatusVariableVorauftrag(TMPI_V2Class& connection, ErrorWord& error) {
  return announce(connection, pdu::StatusVariableFolgeauftrag(), errors::kNoSuchInformation, error);
}

int RS232_StatusVariableSingleShot(TMPI_V2Class& connection, Bytes request, ByteWriter& answer, ErrorWord& error) {
  answer.clear();
  if (RS232_StatusVariableVorauftrag(connection, error) != 0) {
    return -200;
  }
  if (error != 0) {
    return 0;
  }
  AdapterLink link{connection};
  return countAcknowledgement(connection, dialog::statusOnce(link, request, kJobSteps, kPush, answer, error));
}

int RS232_SteuernVariableSingleShot(TMPI_V2Class& connection, Bytes request, ByteWriter& answer, ErrorWord& error) {
  AdapterLink link{connection};
  return countAcknowledgement(connection, dialog::controlOnce(link, request, kJobSteps, kPush, answer, error));
}

int startJob(TMPI_V2Class& connection, Bytes request, std::uint16_t& job, ErrorWord& error) {
  AdapterLink link{connection};
  return dialog::startJob(link, request, kJobSteps, job, error);
}

int pollJob(TMPI_V2Class& connection, const Poll& poll, const dialog::Cycle& cycle, ByteWriter& answer,
            ErrorWord& error) {
  AdapterLink link{connection};
  return countAcknowledgement(connection, dialog::pollJob(link, poll, cycle, kJobSteps, kCyclicPush, answer, error));
}

int RS232_StatusVariableKontinuierlichAbfragen(TMPI_V2Class& connection, const Poll& poll, ByteWriter& answer,
                                               ErrorWord& error) {
  return pollJob(connection, poll, dialog::kStatusCycle, answer, error);
}

int RS232_SteuernVariableKontinuierlichAbfahren(TMPI_V2Class& connection, const Poll& poll, ByteWriter& answer,
                                                ErrorWord& error) {
  return pollJob(connection, poll, dialog::kControlCycle, answer, error);
}

int RS232_BausteinstatusKontinuierlichAufrufen(TMPI_V2Class& connection, const Poll& poll, ByteWriter& answer,
                                               ErrorWord& error) {
  const auto wait = std::min<std::uint32_t>(connection.BausteinStatusNichtBearbeitetTimeoutMs, UINT16_MAX);
  return pollJob(connection, poll, dialog::blockStatusCycle(wait), answer, error);
}

int RS232_AuftragBeenden1(TMPI_V2Class& connection, std::uint16_t job, ErrorWord& error) {
  AdapterLink link{connection};
  return dialog::dropJob(link, pdu::AuftragBeenden1(job), kJobSteps, error);
}

// Like the first, it does not mind what the PLC says.
int RS232_AuftragBeenden2(TMPI_V2Class& connection, std::uint16_t job, ErrorWord& error) {
  AdapterLink link{connection};
  Exchange exchange{link, error};
  return exchange.askForResponse(pdu::AuftragBeenden2(job), kJobSteps) ? exchange.finish(kJobSteps.confirm)
                                                                       : exchange.result();
}

int RS232_AuftragBeendenGesamt(TMPI_V2Class& connection, std::uint16_t job, ErrorWord& error) {
  const int result = RS232_AuftragBeenden2(connection, job, error);
  return result == 0 && error == 0 ? RS232_AuftragBeenden1(connection, job, error) : result;
}

}  // namespace

void addJobs(Services& services) {
  services.StatusVariableSingleShot = RS232_StatusVariableSingleShot;
  services.SteuernVariableSingleShot = RS232_SteuernVariableSingleShot;
  services.StatusVariableKontinuierlichEinleiten = startJob;
  services.SteuernVariableKontinuierlichEinleiten = startJob;
  services.BausteinstatusKontinuierlichEinleiten = startJob;
  services.BausteinstatusKontinuierlichEinleiten_Neu = startJob;
  services.StatusVariableKontinuierlichAbfragen = RS232_StatusVariableKontinuierlichAbfragen;
  services.SteuernVariableKontinuierlichAbfahren = RS232_SteuernVariableKontinuierlichAbfahren;
  services.BausteinstatusKontinuierlichAufrufen = RS232_BausteinstatusKontinuierlichAufrufen;
  services.BausteinstatusKontinuierlichAufrufen_Neu = RS232_BausteinstatusKontinuierlichAufrufen;
  services.AuftragAnkuendigen = RS232_AuftragAnkuendigen;
  services.AuftragBeenden1 = RS232_AuftragBeenden1;
  services.AuftragBeenden2 = RS232_AuftragBeenden2;
  services.AuftragBeendenGesamt = RS232_AuftragBeendenGesamt;
}

}  // namespace tq4::serial
