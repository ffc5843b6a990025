// The lines of the Brenta communication server: transport kinds 102 (serial) and 103 (RFC 1006).
#pragma once

#include "core/connection.h"

namespace tq4::brenta {

Services brentaSerialServices();
// Such a line only connects and lists stations.
Services brentaRfc1006Services();

// The parts of brentaSerialServices().
void addConnect(Services& services);
void addTransfers(Services& services);

}  // namespace tq4::brenta
