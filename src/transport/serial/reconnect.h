// Building the MPI connection up again, after a service that makes the CPU drop it. It is always to the rack and slot
// of the host's last connect.
#pragma once

#include "core/connection.h"

namespace tq4::serial {

struct ReconnectCodes {
  int introduction;
  int request;
  int confirm;
  int setup;
};

inline constexpr ReconnectCodes kReconnectAfterTransfer{-39, -40, -41, -42};

// Introduction, connect request, confirm and setup. An error word ends it with result 0.
int introduceAndConnect(TMPI_V2Class& connection, const ReconnectCodes& codes, ErrorWord& error);

// What becomes of the error word of the read that closes rebuildConnection().
enum class LastRead { Reported, Ignored };

// What follows a write to the memory card, the ROM or the load memory: the disconnect (-38), introduceAndConnect()
// (-39 to -42) and a read of the CPU's protection data, whose result counts for nothing and whose error word only as
// `lastRead` says.
int rebuildConnection(TMPI_V2Class& connection, LastRead lastRead, ErrorWord& error);

}  // namespace tq4::serial
