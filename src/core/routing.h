// The routing target of a connection.
#pragma once

#include <cstdint>
#include <string_view>

#include "core/services.h"
#include "support/bytes.h"
#include "support/ip_address.h"
#include "tq4/mpi_v2/routing.h"

namespace tq4 {

constexpr std::uint8_t kHighestBusAddress = 126;

// Connect requests name the CPU by one byte, slot + 32 x rack: a larger rack or slot would name another CPU.
constexpr int kHighestRack = 7;
constexpr int kHighestSlot = 31;

constexpr bool namesOneCpu(int rack, int slot) {
  return rack >= 0 && rack <= kHighestRack && slot >= 0 && slot <= kHighestSlot;
}
// A location without a rack or a slot names none, which is no wrong one.
constexpr bool namesOneCpu(CpuLocation location) {
  return location.rack < 0 || location.slot < 0 || namesOneCpu(location.rack, location.slot);
}
constexpr bool namesOneCpu(const MPI_DLL_ROUTING_STRUCT& target) {
  return namesOneCpu(target.ZielBaugruppeRackNr, target.ZielBaugruppeSlotNr);
}
constexpr MPI_DLL_ROUTING_STRUCT kNoRouting{.ZielNetzIstMPI_DP = 1};

// The target as a connect request names it within its subnet: by a bus address of one byte, or by an IP address.
struct RoutedStation {
  Ipv4Address address;  // zeros fill it up
  std::size_t size;

  [[nodiscard]] Bytes bytes() const { return Bytes{address}.first(size); }
};

// `noHost` stands for an IP text that names no host.
RoutedStation stationOf(const MPI_DLL_ROUTING_STRUCT& target, const Ipv4Address& noHost = {0xFF, 0, 0, 0});

constexpr std::size_t kSubnetIdSize = 6;
void writeSubnetId(const MPI_DLL_ROUTING_STRUCT& target, ByteWriter& request);

// Copies the IP text only up to its terminator. False, with nothing copied, when it has none.
bool Routing_StructKopieren(MPI_DLL_ROUTING_STRUCT& destination, MPI_DLL_ROUTING_STRUCT source);
void Routing_StructReset(MPI_DLL_ROUTING_STRUCT& record);

// An empty section name stands for "MPI_ROUTING_SEKTION". Both stop with false at the first key that fails them.
bool Routing_StructInDateiSchreiben(const MPI_DLL_ROUTING_STRUCT& record, std::uint8_t useRouting,
                                    std::string_view file, std::string_view sectionName);
bool Routing_StructAusDateiLesen(MPI_DLL_ROUTING_STRUCT& record, std::uint8_t& useRouting, std::string_view file,
                                 std::string_view sectionName);

}  // namespace tq4
