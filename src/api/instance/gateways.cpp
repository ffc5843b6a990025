#include "tq4/mpi_v2/gateways.h"

#include "api/guard.h"
#include "support/ip_address.h"
#include "transport/gateway/bus_parameters.h"
#include "transport/gateway/netlink/netlink.h"
#include "transport/gateway/netlink_pro/netlink_pro.h"

using namespace tq4;
using namespace tq4::api;

namespace {

int openGateway(int id, char* ip, int (*open)(TMPI_V2Class&, std::string_view)) {
  return service(id, {ip}, [&](TMPI_V2Class& connection) {
    return normalisedToHost(ip) ? open(connection, ip) : int{errors::kBadArgument};
  });
}

bool assign(NETLINKPRO_BUS_PARAM_STRUCT* parameters, const std::optional<NETLINKPRO_BUS_PARAM_STRUCT>& values) {
  if (parameters == nullptr || !values) {
    return false;
  }
  *parameters = *values;
  return true;
}

}  // namespace

int MPI_V2_VerbindungZuNetLinkAufbauen(int id, char* ip) {
  return openGateway(id, ip, netlink::NetLink_VerbindungAufbauen);
}

int MPI_V2_VerbindungZuNetLinkProAufbauen(int id, char* ip) {
  return openGateway(id, ip, netlink_pro::NetLinkPro_VerbindungAufbauen);
}

int MPI_V2_VerbindungZuNetLinkAbbauen(int id) { return service(id, {}, netlink::NetLink_VerbindungAbbauen); }

int MPI_V2_VerbindungZuNetLinkProAbbauen(int id) { return service(id, {}, netlink_pro::NetLinkPro_VerbindungAbbauen); }

bool MPI_V2_NetLinkPro_BusParamStructKopieren(NETLINKPRO_BUS_PARAM_STRUCT* destination,
                                              NETLINKPRO_BUS_PARAM_STRUCT* source) {
  return source != nullptr && assign(destination, *source);
}

bool MPI_V2_NetLinkPro_BusParamStructReset(NETLINKPRO_BUS_PARAM_STRUCT* parameters) {
  return assign(parameters, kDefaultBusParameters);
}

bool MPI_V2_NetLinkPro_BusParamStructEinstellenStdWerte_DP(NETLINKPRO_BUS_PARAM_STRUCT* parameters,
                                                           unsigned char baudRate) {
  return assign(parameters, standardBusParameters(kDpProfile, baudRate));
}

bool MPI_V2_NetLinkPro_BusParamStructEinstellenStdWerte_MPI(NETLINKPRO_BUS_PARAM_STRUCT* parameters,
                                                            unsigned char baudRate) {
  return assign(parameters, standardBusParameters(kMpiProfile, baudRate));
}

bool MPI_V2_NetLinkPro_BusParamStructAusDateiLesen(NETLINKPRO_BUS_PARAM_STRUCT* parameters, char* file, char* section) {
  return !anyNull(file, section) &&
         guarded(false, [&] { return assign(parameters, readBusParameters(file, section)); });
}

bool MPI_V2_NetLinkPro_BusParamStructInDateiSchreiben(NETLINKPRO_BUS_PARAM_STRUCT* parameters, char* file,
                                                      char* section) {
  return !anyNull(parameters, file, section) &&
         guarded(false, [&] { return writeBusParameters(*parameters, file, section); });
}

bool MPI_V2_NetLinkPro_BusParamStructBeschreiben(int id, NETLINKPRO_BUS_PARAM_STRUCT* parameters) {
  return withConnection(id, false, [&](TMPI_V2Class& connection) {
    return MPI_V2_NetLinkPro_BusParamStructKopieren(&connection.NetLinkProBusParameter, parameters);
  });
}
