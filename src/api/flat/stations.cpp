#include "tq4/mpi_v2/stations.h"

#include <algorithm>
#include <array>

#include "api/flat/call.h"
#include "pdu/station_list.h"
#include "tq4/mpi6/connection.h"
#include "tq4/mpi_a/connection.h"
#include "tq4/mpi_v2/connection.h"

using namespace tq4;
using namespace tq4::api;

namespace {

constexpr ErrorWord kNoStationListOverTcp = 590;
constexpr short kMostStations = 255;

}  // namespace

bool MPI_A_GetErreichbareTeilnehmer(int32_t id, int32_t* stations, int32_t* count, uint16_t* error) {
  return flatResult(error, [&]() -> int {
    if (anyNull(stations, count)) {
      return errors::kBadArgument;
    }
    const unsigned short transport = MPI_V2_GetUebertragungsWeg(id);
    if (transport == TQ4_ISO_ON_TCP) {
      return kNoStationListOverTcp;
    }
    *count = 0;
    std::array<unsigned char, pdu::kStationListCapacity> list{};
    unsigned short length = 0;
    if (MPI_V2_MPI_ErreichbareTeilnehmer(id, list.data(), &length) != 0) {
      return errors::kCommunication;
    }
    std::array<short, pdu::kStationListCapacity> numbers{};
    short found = 0;
    const short result =
        MPI_V2_MPI_ErreichbareTeilnehmerAuswerten(id, transport, list.data(), length, numbers.data(), &found);
    if (result == 0) {
      *count = std::min(found, kMostStations);
      std::copy_n(numbers.begin(), *count, stations);
    }
    return result;
  });
}

bool MPI6_GetAccessibleNodes(int32_t id, int32_t* stations, int32_t* count, uint16_t* error) {
  return MPI_A_GetErreichbareTeilnehmer(id, stations, count, error);
}
