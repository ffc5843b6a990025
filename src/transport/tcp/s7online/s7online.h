// The S7ONLINE interface of SIMATIC NET, transport kind 107.
#pragma once

#include <string>

#include "core/connection.h"

namespace tq4::s7online {

constexpr int kNoAccessPoint = -1;

Services s7OnlineServices();

// The handle, which is negative on failure, and in `error` the error number of SIMATIC NET.
int S7Online_ZugangspunktOeffnen(TMPI_V2Class& connection, const std::string& name, int& error);
void S7Online_ZugangspunktSchliessen(TMPI_V2Class& connection);

// The parts of s7OnlineServices().
void addConnect(Services& services);
void addTransfers(Services& services);

}  // namespace tq4::s7online
