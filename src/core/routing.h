// The routing target of a connection.
#pragma once

#include <cstdint>
#include <string_view>

#include "tq4/mpi_v2/routing.h"

namespace tq4 {

constexpr std::uint8_t kHighestBusAddress = 126;
constexpr MPI_DLL_ROUTING_STRUCT kNoRouting{.ZielNetzIstMPI_DP = 1};

// Copies the IP text only up to its terminator. False, with nothing copied, when it has none.
bool Routing_StructKopieren(MPI_DLL_ROUTING_STRUCT& destination, MPI_DLL_ROUTING_STRUCT source);
void Routing_StructReset(MPI_DLL_ROUTING_STRUCT& record);

// An empty section name stands for "MPI_ROUTING_SEKTION". Both stop with false at the first key that fails them.
bool Routing_StructInDateiSchreiben(const MPI_DLL_ROUTING_STRUCT& record, std::uint8_t useRouting,
                                    std::string_view file, std::string_view sectionName);
bool Routing_StructAusDateiLesen(MPI_DLL_ROUTING_STRUCT& record, std::uint8_t& useRouting, std::string_view file,
                                 std::string_view sectionName);

}  // namespace tq4
