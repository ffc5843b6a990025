// Variable status and control: from a list of operand records to a request, and from the answer back to the records.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "pdu/jobs.h"
#include "tq4/mpi_v2/variable_status.h"

namespace tq4::pdu {

using Variable = StrukturStatusSteuernVariable;
using Variables = std::span<Variable* const>;  // none is null

constexpr std::size_t kVariableRequestStart = 58;  // the bytes before the items, head included
constexpr std::size_t kLongestControlSingleShot = 1000;
constexpr std::size_t kLongestVariableAnswer = 1000;

// When a job runs. The default is a single shot.
struct JobTiming {
  bool continuous = false;
  std::uint8_t trigger = 0;
  bool once = true;
};

// Each is false when no record takes part, one of them is invalid, or they do not fit the request.
bool S7_StatusVarBefehlAufbauen(ByteWriter& request, Variables list, JobTiming timing);
bool S7_SteuernVarBefehlAufbauen(ByteWriter& request, Variables list, JobTiming timing);
// Single shots with one item for a run of operands.
bool S7_StatusVarZusammenhaengendBefehlAufbauen(ByteWriter& request, Variables list);
bool S7_SteuernVarZusammenhaengendBefehlAufbauen(ByteWriter& request, Variables list);

// `itemsOnly`: the bytes are not a whole answer but its item count and items.
bool S7_StatusVarDatenVomAGAuswerten(Bytes answer, Variables list, bool itemsOnly);
// 0, kStatusEvaluation or kOperandUnavailable.
ErrorWord S7_StatusVarDatenVomAGAuswerten_Zusammenhaengend(Bytes answer, Variables list, bool itemsOnly);
bool S7_SteuernVarDatenVomAGAuswerten(Bytes answer, Variables list);

enum class Verdict { Accepted, Rejected, None };

// What a control answer says of a request with that many items as a whole.
Verdict verdictOf(Bytes answer, std::size_t items);

}  // namespace tq4::pdu
