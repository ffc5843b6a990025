#include "platform/files.h"

#include <windows.h>

#include <string>

namespace tq4::platform {

std::filesystem::path hostPath(std::string_view name) {
  // No code page needs more UTF-16 units than bytes.
  std::wstring wide(name.size(), L'\0');
  const int size = static_cast<int>(name.size());
  wide.resize(::MultiByteToWideChar(CP_ACP, 0, name.data(), size, wide.data(), size));
  return wide;
}

}  // namespace tq4::platform
