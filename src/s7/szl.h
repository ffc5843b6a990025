// Reading system status lists. As with a transport's services, a call has succeeded when its result and its error
// word are both 0; a refusal comes with either kind of result, depending on the transport.
#pragma once

#include <optional>

#include "core/connection.h"
#include "pdu/szl_identity.h"
#include "pdu/szl_state.h"

namespace tq4 {

constexpr std::size_t kSzlAnswerCapacity = 2000;

// Stores what an evaluator gave and returns 0, or returns 511 when it gave nothing.
template <class Value>
ErrorWord takeEvaluated(std::optional<Value> evaluated, Value& value) {
  if (!evaluated) {
    return errors::kEvaluation;
  }
  value = std::move(*evaluated);
  return 0;
}

// Asks for a list that fits one answer and evaluates it into `value`. Error word 511 when that fails.
template <class Value>
int readSzl(TMPI_V2Class& connection, pdu::SzlName name, std::optional<Value> (*evaluate)(Bytes), Value& value,
            ErrorWord& error) {
  ByteBuffer<kSzlAnswerCapacity> answer;
  SzlQuery query{name.id, name.index};
  const int result = connection.InfoUeberAGAbfragen(query, answer, error);
  if (result == 0 && error == 0) {
    error = takeEvaluated(evaluate(answer.written()), value);
  }
  return result;
}

int readOperatingMode(TMPI_V2Class& connection, pdu::OperatingMode& mode, ErrorWord& error);

// These join a list from its answers. Error word 510 when `list` is too small for the service or for the next answer,
// 521 when the list has more answers than the service takes, or when its last answer leaves it short of the records
// that its head counts.
int S7_GetCPUFehlerLEDsSZL(TMPI_V2Class& connection, ByteWriter& list, ErrorWord& error);
int S7_GetIdentifikationsSZL(TMPI_V2Class& connection, ByteWriter& list, ErrorWord& error);
int S7_GetMoeglicheSZLs(TMPI_V2Class& connection, ByteWriter& list, ErrorWord& error);
int S7_GetCP343Ethernet_ProjektierteVerbindungen_SZL(TMPI_V2Class& connection, pdu::SzlName name, ByteWriter& list,
                                                     ErrorWord& error);
int S7_GetSlaveDiagnosePuffer_UeberDPAdresse(TMPI_V2Class& connection, std::uint8_t dpAddress, ByteWriter& list,
                                             ErrorWord& error);
int S7_GetSlaveDiagnosePuffer(TMPI_V2Class& connection, std::uint16_t diagnosticAddress, ByteWriter& list,
                              ErrorWord& error);

// Whether the CPU names that id among its lists.
int offersSzl(TMPI_V2Class& connection, std::uint16_t id, bool& offered, ErrorWord& error);
// The same, with false for every failure.
bool S7_KannCPU_SZL_ID_Liefern(TMPI_V2Class& connection, std::uint16_t id);
bool S7_KannCPUIdentifikationsDatenLiefern(TMPI_V2Class& connection);

// These two report an answer that they cannot evaluate as result 511. `access` is 'R' or 'W'.
int S7_IstPasswortAbfrageNotwendig(TMPI_V2Class& connection, bool& needed, char access, ErrorWord& error);
int S7_IstProzessbetriebParametriert(TMPI_V2Class& connection, bool& configured, ErrorWord& error);

// Leaves the first answer and the records of the others in `answers`. With `limitInRun`, a running CPU is asked for its
// latest 100 entries only.
int S7_GetDiagnosePuffer(TMPI_V2Class& connection, bool limitInRun, ByteWriter& answers, pdu::DiagnosticBuffer& buffer,
                         ErrorWord& error);

// `timeError` is 0 from a CPU without OB 80.
int S7_GetZyklusDaten(TMPI_V2Class& connection, std::uint16_t& timeError, pdu::CycleTimes& times, ErrorWord& error);

}  // namespace tq4
