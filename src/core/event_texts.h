// The texts of the event ids in a CPU's diagnostic buffer.
#pragma once

#include <cstdint>
#include <string_view>

namespace tq4 {

// Empty for an id without a text. The generic texts, those of module diagnostics (0x8xxx) and of most standard user
// events (0x9xxx), ignore the id's second digit.
std::string_view Text_EreignisStrHolen(std::uint16_t eventId, bool allowGeneric);

}  // namespace tq4
