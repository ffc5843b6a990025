#include "transport/gateway/bus.h"

#include "support/hex_literal.h"
#include "support/ip_address.h"

namespace tq4::bus {

void writeConnectRequest(const TMPI_V2Class& connection, CpuLocation location, ByteWriter& request) {
  constexpr Ipv4Address kNoAddress{0xFF, 0xFF, 0xFF, 0xFF};
  constexpr std::size_t kRouteWithoutStation = 11;

  request.bytes(hex("E0 04 00 80 00 02"));
  if (!location.routed) {
    request.bytes(hex("00 02 01 00 01")).u8(location.rackAndSlot());
    return;
  }
  const MPI_DLL_ROUTING_STRUCT& target = connection.RoutingZiel;
  const RoutedStation station = stationOf(target, kNoAddress);
  request.u8(1).u8(kRouteWithoutStation + station.size).bytes(hex("01 00 06")).u8(station.size).u8(2);
  writeSubnetId(target, request);
  request.bytes(station.bytes());
  request.u8(1).u8(CpuLocation{target.ZielBaugruppeRackNr, target.ZielBaugruppeSlotNr}.rackAndSlot());
}

}  // namespace tq4::bus
