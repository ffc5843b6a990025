#include "pdu/station_list.h"

namespace tq4::pdu {
namespace {

constexpr unsigned kHighestStation = 126;

// Where the byte of station 0 stands.
constexpr std::size_t kBehindAdapterHead = 6;
constexpr std::size_t kBehindNetLinkHead = 1;
constexpr std::size_t kNoHead = 0;

// 0 when there is none.
std::size_t RS232_DLEETXSuchen(Bytes answer) {
  constexpr std::uint16_t kDleEtx = 0x1003;

  ByteReader in{answer.first(std::min(answer.size(), kAdapterStationListLimit))};
  for (std::size_t offset = 0; in.has(offset, 2); ++offset) {
    if (in.u16At(offset) == kDleEtx) {
      return offset;
    }
  }
  return 0;
}

Bytes untilDleEtx(Bytes answer) { return answer.first(RS232_DLEETXSuchen(answer)); }

bool meansReachable(std::uint8_t status) { return status == '0' || status == 0; }

Station lookUp(Bytes list, std::size_t start, unsigned station) {
  if (station > kHighestStation) {
    return Station::Absent;
  }
  if (list.empty()) {
    return Station::ListUnreadable;
  }
  return start + station < list.size() && meansReachable(list[start + station]) ? Station::Reachable : Station::Absent;
}

Stations collect(Bytes list, std::size_t start) {
  if (list.empty()) {
    return std::nullopt;
  }
  std::vector<std::uint16_t> stations;
  for (std::size_t offset = start; offset < list.size(); ++offset) {
    if (meansReachable(list[offset])) {
      stations.push_back(static_cast<std::uint16_t>(offset - start));
    }
  }
  return stations;
}

}  // namespace

Station RS232_TeilnehmerErreichbar(Bytes answer, unsigned station) {
  return lookUp(untilDleEtx(answer), kBehindAdapterHead, station);
}
Station NetLink_TeilnehmerErreichbar(Bytes answer, unsigned station) {
  return lookUp(answer, kBehindNetLinkHead, station);
}
Station Brenta_TeilnehmerErreichbar(Bytes answer, unsigned station) { return lookUp(answer, kNoHead, station); }
Station NetLinkPro_TeilnehmerErreichbar(Bytes answer, unsigned station) {
  return lookUp(answer, kBehindAdapterHead, station);
}
Station S7Online_TeilnehmerErreichbar(Bytes answer, unsigned station) { return lookUp(answer, kNoHead, station); }

Stations RS232_ErreichbareTeilnehmerAuswerten(Bytes answer) { return collect(untilDleEtx(answer), kBehindAdapterHead); }
Stations NetLink_ErreichbareTeilnehmerAuswerten(Bytes answer) { return collect(answer, kBehindNetLinkHead); }
Stations Brenta_ErreichbareTeilnehmerAuswerten(Bytes answer) { return collect(answer, kNoHead); }
Stations NetLinkPro_ErreichbareTeilnehmerAuswerten(Bytes answer) { return collect(answer, kBehindAdapterHead); }
Stations S7Online_ErreichbareTeilnehmerAuswerten(Bytes answer) { return collect(answer, kNoHead); }

}  // namespace tq4::pdu
