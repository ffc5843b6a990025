// The standard bus parameters of a NetLink PRO, and their INI file.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "tq4/mpi_v2/bus_parameters.h"

namespace tq4 {

constexpr std::uint8_t kMpiProfile = 0;
constexpr std::uint8_t kDpProfile = 1;

// None when the profile has no such baud rate.
std::optional<NETLINKPRO_BUS_PARAM_STRUCT> standardBusParameters(std::uint8_t profile, std::uint8_t baudRate);

// A key that is missing or out of range leaves the default.
NETLINKPRO_BUS_PARAM_STRUCT readBusParameters(const std::string& file, const std::string& section);
bool writeBusParameters(const NETLINKPRO_BUS_PARAM_STRUCT& parameters, const std::string& file,
                        const std::string& section);

}  // namespace tq4
