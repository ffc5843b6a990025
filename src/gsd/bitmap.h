// The picture of a station, which lies beside its GSD file.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace tq4::gsd {

// The name under which the host finds the picture: `name` itself, unless only a file with a longer name exists.
// Nothing for a name that could lead out of the folder or act as a pattern.
std::optional<std::string> findBitmap(std::string_view gsdPath, std::string_view name);

}  // namespace tq4::gsd
