// A CPU leaves the bus for a memory reset, and has to be waited for and connected anew.
#pragma once

#include "core/connection.h"
#include "pdu/station_list.h"

namespace tq4 {

// Reads station lists until the connection's PLC is in one, at most 100. False only when a list cannot be had.
bool awaitPlcAfterReset(TMPI_V2Class& connection, pdu::Station (*lookUp)(Bytes list, unsigned station));

}  // namespace tq4
