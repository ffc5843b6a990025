// The process-wide table of connections. Hosts know a connection by its id, which is never given out twice.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "core/connection.h"

namespace tq4 {

// Null when the table is full.
TMPI_V2Class* createInstance(std::uint16_t kind, const Services& services);
// Null for an unknown id.
TMPI_V2Class* findInstance(int id);
bool deleteInstance(int id);
void deleteAllInstances();

// In the order of their slots.
std::vector<TMPI_V2Class*> liveInstances();

// The lowest connection reference that no other connection holds.
std::optional<std::uint8_t> InstanzVerbindungsreferenzVergeben(int id);

}  // namespace tq4
