#include "platform/ini_file.h"

#include <windows.h>

namespace tq4::platform {

std::string readIniValue(const std::string& file, const std::string& section, const std::string& key) {
  // An empty name would mean WIN.INI.
  if (file.empty()) {
    return {};
  }
  constexpr DWORD kLongestValue = 65535;
  std::string value(kLongestValue, '\0');
  value.resize(::GetPrivateProfileStringA(section.c_str(), key.c_str(), "", value.data(), kLongestValue, file.c_str()));
  return value;
}

bool writeIniValue(const std::string& file, const std::string& section, const std::string& key,
                   const std::string& value) {
  return !file.empty() && ::WritePrivateProfileStringA(section.c_str(), key.c_str(), value.c_str(), file.c_str()) != 0;
}

}  // namespace tq4::platform
