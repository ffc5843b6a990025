// The library's own ISO-on-TCP client, transport kind 104.
#pragma once

#include <string_view>

#include "core/connection.h"

namespace tq4::iso {

Services isoOnTcpServices();

// 0 or 581..585. Does not wait for the CPU to accept; the connect finds that out.
int RFC1006_VerbindungAufbauen(TMPI_V2Class& connection, std::string_view ipText, int slot, int rack);
int RFC1006_VerbindungAbbauen(TMPI_V2Class& connection);

// The parts of isoOnTcpServices().
void addConnect(Services& services);
void addTransfers(Services& services);

}  // namespace tq4::iso
