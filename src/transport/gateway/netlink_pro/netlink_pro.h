// The NetLink PRO gateway, transport kind 106.
#pragma once

#include <string_view>

#include "core/connection.h"

namespace tq4::netlink_pro {

Services netLinkProServices();

// 0 or 593..597. Does not wait for the gateway to accept; the first frame finds that out.
int NetLinkPro_VerbindungAufbauen(TMPI_V2Class& connection, std::string_view ipText);
int NetLinkPro_VerbindungAbbauen(TMPI_V2Class& connection);

// Leaves the CPU, if there is a connection to one, and the bus. The TCP connection stays.
int NetLinkPro_KommunikationAbschliessen(TMPI_V2Class& connection);

// The parts of netLinkProServices().
void addConnect(Services& services);
void addTransfers(Services& services);

}  // namespace tq4::netlink_pro
