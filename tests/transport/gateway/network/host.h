#pragma once

#include <gtest/gtest.h>

#include <string>

#include "harness/fake_clock.h"
#include "tq4/mpi_v2.h"

namespace tq4::test {

// The connection that the network functions ask for, and a clock that skips their pauses.
struct NetworkHost {
  NetworkHost() { EXPECT_TRUE(MPI_V2_NeueInstanzAnlegen(&id, TQ4_ISO_ON_TCP)); }
  ~NetworkHost() {
    MPI_V2_InstanzLoeschen(id);
    MPI_V2_WinPcapDLLFreigeben();
  }

  // The exports take texts as char*, although they do not write to them.
  static char* text(const char* literal) { return const_cast<char*>(literal); }

  int id = -1;
  FakeClock clock;
};

}  // namespace tq4::test
