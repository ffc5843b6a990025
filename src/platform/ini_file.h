// Private-profile files. `file` is a host's file name; section and key match whatever their case.
#pragma once

#include <string>

namespace tq4::platform {

// The value without the blanks and the one pair of quotes around it; empty when file, section or key is missing.
std::string readIniValue(const std::string& file, const std::string& section, const std::string& key);

// Creates file, section and key as needed and keeps all other content. False when the file cannot be written.
[[nodiscard]] bool writeIniValue(const std::string& file, const std::string& section, const std::string& key,
                                 const std::string& value);

}  // namespace tq4::platform
