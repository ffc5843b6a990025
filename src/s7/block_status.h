// Block status on a connection. The results are those of the connection's services.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "core/connection.h"
#include "pdu/block_status.h"

namespace tq4 {

// Result 0 with error word 510 when no job can be made of the arguments.
int S7_EinleitungBausteinstatusKontinuierlich(TMPI_V2Class& connection, const pdu::Watch& watch, std::string_view block,
                                              const TAufrufUmgebungStruct& environment, std::uint16_t& job,
                                              ErrorWord& error);

// Every error word but 506 ends the job.
int S7_BausteinstatusKontinuierlichAbfragen(TMPI_V2Class& connection, const pdu::Watch& watch, std::uint16_t job,
                                            ErrorWord& error);

// In milliseconds; none when the CPU does not answer.
std::optional<std::uint32_t> S7_GetBausteinStatusTimeout(TMPI_V2Class& connection);

// The connection's own copy of the old-form template, which hosts may see.
MutableBytes blockStatusTemplate(TMPI_V2Class& connection);

}  // namespace tq4
