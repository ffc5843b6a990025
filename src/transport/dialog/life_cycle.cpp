#include "transport/dialog/life_cycle.h"

#include "support/utility.h"

namespace tq4::dialog {

bool awaitPlcAfterReset(TMPI_V2Class& connection, pdu::Station (*lookUp)(Bytes list, unsigned station)) {
  constexpr int kMostLists = 100;
  // A PLC that is in one of the first lists has not even left the bus yet.
  constexpr int kEarlyLists = 4;
  constexpr std::uint32_t kResetMs = 9000;

  for (int lists = 0; lists < kMostLists; ++lists) {
    ByteBuffer<pdu::kStationListCapacity> list;
    if (connection.ErreichbareTeilnehmer(list) != 0) {
      return false;
    }
    if (lookUp(list.written(), connection.AGAdresse) == pdu::Station::Reachable) {
      if (lists < kEarlyLists) {
        U_MyDelay(kResetMs);
      }
      break;
    }
  }
  return true;
}

}  // namespace tq4::dialog
