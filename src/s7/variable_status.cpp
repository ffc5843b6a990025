#include "s7/variable_status.h"

namespace tq4 {
namespace {

using JobRequest = ByteBuffer<pdu::kLongestJobRequest>;
using ControlRequest = ByteBuffer<pdu::kLongestControlSingleShot>;

int concludePoll(TMPI_V2Class& connection, std::uint16_t job, ErrorWord nothingYet, bool& due, int& pending,
                 ErrorWord& error) {
  due = error == nothingYet;
  pending = due ? 1 : 0;
  if (due) {
    error = 0;
  }
  return error != 0 ? abandonJob(connection, job) : 0;
}

}  // namespace

int S7_AufrufStatusVarSingleShot(TMPI_V2Class& connection, pdu::Variables list, ByteWriter& answer, ErrorWord& error) {
  error = 0;
  JobRequest request;
  return pdu::S7_StatusVarBefehlAufbauen(request, list, {})
             ? connection.StatusVariableSingleShot(request.written(), answer, error)
             : kNothingToSend;
}

int S7_AufrufStatusVarSingleShot_Zusammenhaengend(TMPI_V2Class& connection, pdu::Variables list, ByteWriter& answer,
                                                  ErrorWord& error) {
  error = 0;
  JobRequest request;
  return pdu::S7_StatusVarZusammenhaengendBefehlAufbauen(request, list)
             ? connection.StatusVariableSingleShot(request.written(), answer, error)
             : kNothingToSend;
}

int S7_AufrufSteuernVarSingleShot(TMPI_V2Class& connection, pdu::Variables list, ByteWriter& answer, ErrorWord& error) {
  error = 0;
  ControlRequest request;
  return pdu::S7_SteuernVarBefehlAufbauen(request, list, {})
             ? connection.SteuernVariableSingleShot(request.written(), answer, error)
             : kNothingToSend;
}

int S7_AufrufSteuernVarSingleShot_Zusammenhaengend(TMPI_V2Class& connection, pdu::Variables list, ByteWriter& answer,
                                                   ErrorWord& error) {
  error = 0;
  ControlRequest request;
  return pdu::S7_SteuernVarZusammenhaengendBefehlAufbauen(request, list)
             ? connection.SteuernVariableSingleShot(request.written(), answer, error)
             : kNothingToSend;
}

int S7_EinleitungStatusVarKontinuierlich(TMPI_V2Class& connection, pdu::Variables list, std::uint8_t trigger, bool once,
                                         std::uint16_t& job, ErrorWord& error) {
  connection.outstanding.StatusVarKontiAntwortAusstehend = false;
  JobRequest request;
  const bool built =
      pdu::S7_StatusVarBefehlAufbauen(request, list, {.continuous = true, .trigger = trigger, .once = once});
  error = built ? 0 : errors::kBadArgument;
  return built ? connection.StatusVariableKontinuierlichEinleiten(request.written(), job, error) : 0;
}

int S7_EinleitungSteuernVarKontinuierlich(TMPI_V2Class& connection, pdu::Variables list, std::uint8_t trigger,
                                          bool once, std::uint16_t& job, ErrorWord& error) {
  connection.outstanding.SteuernVarKontiAntwortAusstehend = false;
  JobRequest request;
  const bool built =
      pdu::S7_SteuernVarBefehlAufbauen(request, list, {.continuous = true, .trigger = trigger, .once = once});
  error = built ? 0 : errors::kBadArgument;
  return built ? connection.SteuernVariableKontinuierlichEinleiten(request.written(), job, error) : 0;
}

int S7_StatusVarKontinuierlichAufrufen(TMPI_V2Class& connection, std::uint16_t job, ByteWriter& answer, int& pending,
                                       ErrorWord& error) {
  error = 0;
  bool& due = connection.outstanding.StatusVarKontiAntwortAusstehend;
  const int result = connection.StatusVariableKontinuierlichAbfragen(
      {pdu::kPollRequest, job, connection.outstanding.pollWaitsOnly(job, due)}, answer, error);
  return result != 0 ? result : concludePoll(connection, job, errors::kVariableStatusPending, due, pending, error);
}

int S7_SteuernVarKontinuierlichAufrufen(TMPI_V2Class& connection, std::uint16_t job, bool discard, ByteWriter& answer,
                                        int& pending, ErrorWord& error) {
  error = 0;
  bool& due = connection.outstanding.SteuernVarKontiAntwortAusstehend;
  const int result = connection.SteuernVariableKontinuierlichAbfahren(
      {pdu::kPollRequest, job, connection.outstanding.pollWaitsOnly(job, due), discard}, answer, error);
  return result != 0 ? result : concludePoll(connection, job, errors::kVariableControlPending, due, pending, error);
}

int abandonJob(TMPI_V2Class& connection, std::uint16_t job) {
  ErrorWord ignored = 0;
  return connection.AuftragBeenden1(job, ignored);
}

}  // namespace tq4
