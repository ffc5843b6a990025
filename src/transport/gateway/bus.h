// What both gateways have in common: the MPI or PROFIBUS line behind them.
#pragma once

#include "core/connection.h"

namespace tq4::bus {

// The first byte of the telegram by which either side ends or refuses a connection.
constexpr std::uint8_t kDisconnect = 0x80;
constexpr std::uint8_t kConnectConfirm = 0x05;
constexpr std::size_t kLongestConnectRequest = 25;
// What the setup offers the CPU.
constexpr std::uint8_t kParallelJobs = 2;

// For the CPU in that rack and slot, or for the routing target of the connection.
void writeConnectRequest(const TMPI_V2Class& connection, CpuLocation location, ByteWriter& request);

// The result of a memory reset after which the connection cannot be built up again.
constexpr int kNotReconnected = -301;

}  // namespace tq4::bus
