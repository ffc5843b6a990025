#include "tq4/mpi_v2/stations.h"

#include "api/guard.h"
#include "pdu/station_list.h"
#include "tq4/mpi_v2/connection.h"

using namespace tq4;
using namespace tq4::api;

namespace {

using ListEvaluator = pdu::Stations (*)(Bytes);

ListEvaluator evaluatorFor(unsigned short transport) {
  switch (transport) {
    case TQ4_PC_ADAPTER: return pdu::RS232_ErreichbareTeilnehmerAuswerten;
    case TQ4_NETLINK: return pdu::NetLink_ErreichbareTeilnehmerAuswerten;
    case TQ4_BRENTA_SERIAL: return pdu::Brenta_ErreichbareTeilnehmerAuswerten;
    case TQ4_NETLINK_PRO: return pdu::NetLinkPro_ErreichbareTeilnehmerAuswerten;
    case TQ4_S7ONLINE: return pdu::S7Online_ErreichbareTeilnehmerAuswerten;
    default: return nullptr;
  }
}

}  // namespace

short MPI_V2_MPI_ErreichbareTeilnehmer(int id, unsigned char* list, unsigned short* length) {
  return service(id, {list}, [&](TMPI_V2Class& connection) {
    ByteWriter answer{MutableBytes{list, pdu::kStationListCapacity}};
    const int result = connection.ErreichbareTeilnehmer(answer);
    if (result == 0 && length != nullptr && connection.UebertragungsWeg != TQ4_PC_ADAPTER) {
      *length = static_cast<unsigned short>(answer.size());
    }
    return result;
  });
}

short MPI_V2_MPI_ErreichbareTeilnehmerAuswerten(int id, unsigned short transport, unsigned char* list,
                                                unsigned short length, short* stations, short* count) {
  constexpr int kUnreadable = static_cast<int>(pdu::Station::ListUnreadable);

  return withConnection(id, short{-1}, [&](TMPI_V2Class&) {
    const ListEvaluator evaluate = evaluatorFor(transport);
    if (evaluate == nullptr) {
      return kNotOffered;
    }
    if (anyNull(list, stations, count)) {
      return kUnreadable;
    }
    const pdu::Stations found = evaluate({list, transport == TQ4_PC_ADAPTER ? pdu::kAdapterStationListLimit : length});
    if (!found) {
      if (transport != TQ4_PC_ADAPTER && transport != TQ4_NETLINK_PRO) {
        *count = 0;
      }
      return kUnreadable;
    }
    std::copy(found->begin(), found->end(), stations);
    *count = static_cast<short>(found->size());
    return 0;
  });
}
