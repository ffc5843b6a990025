// The connect request that both gateways pass on to the MPI or PROFIBUS line behind them.
#pragma once

#include "core/connection.h"
#include "transport/dialog/mpi.h"

namespace tq4::bus {

constexpr std::size_t kLongestConnectRequest = 25;

// For the CPU in that rack and slot, or for the routing target of the connection.
void writeConnectRequest(const TMPI_V2Class& connection, CpuLocation location, ByteWriter& request);

}  // namespace tq4::bus
