// Which stations answer on the bus. Every transport reports one byte per station, each in a frame of its own.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "support/bytes.h"

namespace tq4::pdu {

// The longest list of any transport fits in here.
constexpr std::size_t kStationListCapacity = 512;
// A PC adapter's list comes without a length: it ends with DLE ETX within this many bytes.
constexpr std::size_t kAdapterStationListLimit = 300;

enum class Station { Absent = 0, Reachable = 1, ListUnreadable = 517 };

Station RS232_TeilnehmerErreichbar(Bytes answer, unsigned station);
Station NetLink_TeilnehmerErreichbar(Bytes answer, unsigned station);
Station Brenta_TeilnehmerErreichbar(Bytes answer, unsigned station);
Station NetLinkPro_TeilnehmerErreichbar(Bytes answer, unsigned station);
Station S7Online_TeilnehmerErreichbar(Bytes answer, unsigned station);

// The reachable stations in rising order; none when the list cannot be read.
using Stations = std::optional<std::vector<std::uint16_t>>;

Stations RS232_ErreichbareTeilnehmerAuswerten(Bytes answer);
Stations NetLink_ErreichbareTeilnehmerAuswerten(Bytes answer);
Stations Brenta_ErreichbareTeilnehmerAuswerten(Bytes answer);
Stations NetLinkPro_ErreichbareTeilnehmerAuswerten(Bytes answer);
Stations S7Online_ErreichbareTeilnehmerAuswerten(Bytes answer);

}  // namespace tq4::pdu
