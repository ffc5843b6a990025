#include "gsd/bitmap.h"

#include <filesystem>
#include <map>

#include "platform/files.h"
#include "support/ascii.h"
#include "tq4/gsd/records.h"

namespace tq4::gsd {
namespace {

namespace fs = std::filesystem;

constexpr std::size_t kLongestReplacement = GSD_BITMAP_NAME_SIZE - 2;

// A file name in the bytes of a GSD file, which is Latin-1. Empty when a Windows name cannot be written in it.
std::string latin1(const fs::path& name) {
  std::string text;
  for (const auto unit : name.native()) {
    if (sizeof(unit) > 1 && (unit & 0xFF) != unit) {
      return {};
    }
    text += static_cast<char>(unit);
  }
  return text;
}

}  // namespace

std::optional<std::string> findBitmap(std::string_view gsdPath, std::string_view name) {
  if (name.find_first_of("\\/:*?") != std::string_view::npos) {
    return std::nullopt;
  }
  const fs::path folder = platform::hostPath(gsdPath).parent_path();
  const std::string wanted = upperCase(name);
  std::map<std::string, std::string> candidates;  // sorted, so that every file system gives the same answer
  std::error_code error;
  for (fs::directory_iterator entry{folder.empty() ? "." : folder, error}; !error && entry != fs::directory_iterator{};
       entry.increment(error)) {
    const std::string stem = latin1(entry->path().stem());
    std::error_code unreadable;
    if (upperCase(stem).starts_with(wanted) && upperCase(latin1(entry->path().extension())) == ".BMP" &&
        entry->is_regular_file(unreadable)) {
      candidates.emplace(upperCase(stem), stem);
    }
  }
  if (candidates.empty() || candidates.contains(wanted) || candidates.begin()->second.size() > kLongestReplacement) {
    return std::string{name};
  }
  return candidates.begin()->second;
}

}  // namespace tq4::gsd
