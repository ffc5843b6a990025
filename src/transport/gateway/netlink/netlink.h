// The NetLink gateway, transport kind 101.
#pragma once

#include <string_view>

#include "core/connection.h"

namespace tq4::netlink {

Services netLinkServices();

// 0, 527, 528, 529, 536 or 537. Does not wait for the gateway to accept; the first message finds that out.
int NetLink_VerbindungAufbauen(TMPI_V2Class& connection, std::string_view ipText);
int NetLink_VerbindungAbbauen(TMPI_V2Class& connection);

// Leaves the CPU and gives the SAP back. The TCP connection stays.
int NetLink_KommunikationAbschliessen(TMPI_V2Class& connection);

// The parts of netLinkServices().
void addConnect(Services& services);
void addTransfers(Services& services);

}  // namespace tq4::netlink
