// The set-up of a NetLink in an INI file.
#pragma once

#include <string>

#include "tq4/mpi_v2/netlink_management.h"

namespace tq4::management {

// Both normalise the record's IP address, and stop at the first key that fails.
bool writeNetLinkParameters(const std::string& file, NETLINK_ALLE_PARAMETER_STRUCT& parameters);
bool readNetLinkParameters(const std::string& file, NETLINK_ALLE_PARAMETER_STRUCT& parameters);

}  // namespace tq4::management
