// File names as a host gives them.
#pragma once

#include <filesystem>
#include <string_view>

namespace tq4::platform {

// The file that a host means by `name`. On Windows the name is in the ANSI code page. Elsewhere a file on drive C: lies
// in the current folder ("C:\a\b.txt" is "./a/b.txt"), and every other name is taken as it stands.
std::filesystem::path hostPath(std::string_view name);

}  // namespace tq4::platform
