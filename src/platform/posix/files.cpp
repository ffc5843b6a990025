#include "platform/files.h"

#include <algorithm>
#include <string>

namespace tq4::platform {

std::filesystem::path hostPath(std::string_view name) {
  if (!name.starts_with("C:") && !name.starts_with("c:")) {
    return name;
  }
  std::string path{name.substr(2)};
  std::replace(path.begin(), path.end(), '\\', '/');
  return (path.starts_with('/') ? "." : "./") + path;
}

}  // namespace tq4::platform
