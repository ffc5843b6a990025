// Reads and writes the way the Windows private-profile functions do, so that files can move between the systems.
#include "platform/ini_file.h"

#include <algorithm>
#include <fstream>
#include <optional>
#include <string_view>
#include <vector>

#include "platform/files.h"

namespace tq4::platform {
namespace {

// Each line without its '\n', but with the '\r' that it may have.
using Lines = std::vector<std::string>;

std::string_view trimmed(std::string_view text) {
  constexpr std::string_view kBlanks = " \t\r";
  text.remove_prefix(std::min(text.find_first_not_of(kBlanks), text.size()));
  return text.substr(0, text.find_last_not_of(kBlanks) + 1);
}

bool sameName(std::string_view left, std::string_view right) {
  const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c; };
  left = trimmed(left);
  right = trimmed(right);
  return std::equal(left.begin(), left.end(), right.begin(), right.end(),
                    [&](char a, char b) { return lower(a) == lower(b); });
}

std::optional<std::string_view> sectionName(std::string_view line) {
  line = trimmed(line);
  if (!line.starts_with('[')) {
    return std::nullopt;
  }
  return line.substr(1, line.find(']') - 1);
}

struct Place {
  bool hasSection = false;
  bool hasKey = false;
  std::size_t line = 0;  // of the key, or where it belongs
};

// Only the first section of a name counts, and in it the first key of a name.
Place locate(const Lines& lines, std::string_view section, std::string_view key) {
  Place place{.line = lines.size()};
  for (std::size_t index = 0; index < lines.size(); ++index) {
    const std::string_view line = trimmed(lines[index]);
    if (const auto name = sectionName(line)) {
      if (place.hasSection) {
        break;
      }
      if (sameName(*name, section)) {
        place = {.hasSection = true, .line = index + 1};
      }
    } else if (const std::size_t equals = line.find('=');
               place.hasSection && equals != std::string_view::npos && !line.starts_with(';')) {
      if (sameName(line.substr(0, equals), key)) {
        return {.hasSection = true, .hasKey = true, .line = index};
      }
      place.line = index + 1;
    }
  }
  return place;
}

// Nothing when the file is there but cannot be read to its end.
std::optional<Lines> load(const std::filesystem::path& path) {
  std::error_code error;
  if (!std::filesystem::exists(path, error) && !error) {
    return Lines{};
  }
  if (!std::filesystem::is_regular_file(path, error)) {
    return std::nullopt;
  }
  std::ifstream in{path, std::ios::binary};
  Lines lines;
  for (std::string line; std::getline(in, line);) {
    lines.push_back(line);
  }
  return in.eof() && !in.bad() ? std::optional{lines} : std::nullopt;
}

bool store(const std::filesystem::path& path, const Lines& lines) {
  std::ofstream out{path, std::ios::binary};
  for (const std::string& line : lines) {
    out << line << '\n';
  }
  out.close();
  return !out.fail();
}

}  // namespace

std::string readIniValue(const std::string& file, const std::string& section, const std::string& key) {
  const Lines lines = load(hostPath(file)).value_or(Lines{});
  const Place place = locate(lines, section, key);
  if (!place.hasKey) {
    return {};
  }
  const std::string_view line = lines[place.line];
  const std::string_view value = trimmed(line.substr(line.find('=') + 1));
  const bool quoted = value.size() >= 2 && value.front() == value.back() && (value[0] == '"' || value[0] == '\'');
  return std::string{quoted ? value.substr(1, value.size() - 2) : value};
}

bool writeIniValue(const std::string& file, const std::string& section, const std::string& key,
                   const std::string& value) {
  const std::filesystem::path path = hostPath(file);
  std::optional<Lines> lines = load(path);
  if (!lines) {
    return false;
  }
  const std::string lineEnd = lines->empty() || lines->front().ends_with('\r') ? "\r" : "";
  if (!lines->empty() && !lines->back().ends_with('\r')) {
    lines->back() += lineEnd;
  }
  const Place place = locate(*lines, section, key);
  if (place.hasKey) {
    std::string& line = (*lines)[place.line];
    line.replace(line.find('=') + 1, std::string::npos, value + lineEnd);
  } else {
    const auto entry =
        lines->insert(lines->begin() + static_cast<std::ptrdiff_t>(place.line), key + "=" + value + lineEnd);
    if (!place.hasSection) {
      lines->insert(entry, "[" + section + "]" + lineEnd);
    }
  }
  return store(path, *lines);
}

}  // namespace tq4::platform
