// The routing target of a connection.
#pragma once

#include "tq4/mpi_v2/routing.h"

namespace tq4 {

constexpr MPI_DLL_ROUTING_STRUCT kNoRouting{.ZielNetzIstMPI_DP = 1};

}  // namespace tq4
