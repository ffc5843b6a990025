#pragma once

#include <gmock/gmock.h>

#include "harness/hex.h"
#include "harness/rigs/gateway_rig.h"
#include "tq4/mpi_v2.h"

namespace tq4::test {

template <unsigned short kind>
struct ManagementHost {
  ManagementHost() { EXPECT_TRUE(MPI_V2_NeueInstanzAnlegen(&id, kind)); }
  ~ManagementHost() { MPI_V2_InstanzLoeschen(id); }

  int id = -1;
};

// A text for the exports, which take char*. It lives until the end of the statement.
inline char* text(std::string&& value) { return value.data(); }

template <class Record>
std::vector<std::uint8_t> bytesOf(const Record& record) {
  const auto* first = reinterpret_cast<const std::uint8_t*>(&record);
  return {first, first + sizeof record};
}

}  // namespace tq4::test
