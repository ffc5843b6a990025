// The lines of the Brenta communication server: transport kinds 102 (serial) and 103 (RFC 1006).
#pragma once

#include "core/connection.h"

namespace tq4 {

Services brentaSerialServices();
// Such a line only connects and lists stations.
Services brentaRfc1006Services();

// The parts of brentaSerialServices().
void addBrentaConnect(Services& services);
void addBrentaTransfers(Services& services);

}  // namespace tq4
