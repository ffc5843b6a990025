// The library as a whole: which transport serves which kind, and what happens when it is loaded and unloaded.
#pragma once

#include <cstdint>

#include "core/services.h"

namespace tq4::api {

// An unknown kind offers nothing.
const Services& servicesOf(std::uint16_t kind);

}  // namespace tq4::api
