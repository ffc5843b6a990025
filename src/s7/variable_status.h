// Variable status and control on a connection. The results are those of the connection's services.
#pragma once

#include <cstdint>

#include "core/connection.h"
#include "pdu/variable_status.h"

namespace tq4 {

// The result of a single shot whose list makes no request.
constexpr int kNothingToSend = -100;

int S7_AufrufStatusVarSingleShot(TMPI_V2Class& connection, pdu::Variables list, ByteWriter& answer, ErrorWord& error);
int S7_AufrufStatusVarSingleShot_Zusammenhaengend(TMPI_V2Class& connection, pdu::Variables list, ByteWriter& answer,
                                                  ErrorWord& error);
int S7_AufrufSteuernVarSingleShot(TMPI_V2Class& connection, pdu::Variables list, ByteWriter& answer, ErrorWord& error);
int S7_AufrufSteuernVarSingleShot_Zusammenhaengend(TMPI_V2Class& connection, pdu::Variables list, ByteWriter& answer,
                                                   ErrorWord& error);

// Result 0 with error word 510 when the list makes no request.
int S7_EinleitungStatusVarKontinuierlich(TMPI_V2Class& connection, pdu::Variables list, std::uint8_t trigger, bool once,
                                         std::uint16_t& job, ErrorWord& error);
int S7_EinleitungSteuernVarKontinuierlich(TMPI_V2Class& connection, pdu::Variables list, std::uint8_t trigger,
                                          bool once, std::uint16_t& job, ErrorWord& error);

// `pending` is set while the job has nothing to report. An error word ends the job.
int S7_StatusVarKontinuierlichAufrufen(TMPI_V2Class& connection, std::uint16_t job, ByteWriter& answer, int& pending,
                                       ErrorWord& error);
int S7_SteuernVarKontinuierlichAufrufen(TMPI_V2Class& connection, std::uint16_t job, bool discard, ByteWriter& answer,
                                        int& pending, ErrorWord& error);

// Ends a job of any kind that has failed; the error word of that failure is the one that counts.
int abandonJob(TMPI_V2Class& connection, std::uint16_t job);

}  // namespace tq4
