#include "gsd/loaded_file.h"

#include <algorithm>
#include <cstring>
#include <fstream>
#include <optional>
#include <string>

#include "gsd/query.h"
#include "platform/files.h"
#include "support/text.h"
#include "tq4/gsd/file.h"
#include "tq4/gsd/parameters.h"

namespace tq4::gsd {
namespace {

constexpr std::string_view kUtf8Mark = "\xEF\xBB\xBF";
constexpr char kEndOfText = '\x1A';  // DOS editors leave it at the end of a file
constexpr std::size_t kLongestLine = GSD_LINE_SIZE - 1;

// The text of a file. One that is far too long is read only as far as it takes to exceed the line limit.
std::optional<std::string> readText(const std::filesystem::path& path) {
  constexpr std::uintmax_t kEnough = std::uintmax_t{GSD_MAX_LINES + 1} * GSD_LINE_SIZE;
  std::error_code error;
  const std::uintmax_t size = std::filesystem::file_size(path, error);
  if (error) {
    return std::nullopt;
  }
  std::string text(static_cast<std::size_t>(std::min(size, kEnough)), '\0');
  if (!std::ifstream{path, std::ios::binary}.read(text.data(), static_cast<std::streamsize>(text.size()))) {
    return std::nullopt;
  }
  text.resize(std::min(text.find(kEndOfText), text.size()));
  if (text.starts_with(kUtf8Mark)) {
    text.erase(0, kUtf8Mark.size());
  }
  return text;
}

}  // namespace

std::unique_ptr<LoadedFile> LoadedFile::GSD_DateiLaden(std::string_view name) {
  std::unique_ptr<LoadedFile> file{new LoadedFile};
  if (!copyText(file->path_, name)) {
    return nullptr;
  }
  const auto text = readText(platform::hostPath(name));
  if (!text || !file->store(*text)) {
    return nullptr;
  }
  file->logicalLines_ = LogicalLines{{file->lines, static_cast<std::size_t>(file->lineCount)}};
  return file;
}

LoadedFile::~LoadedFile() {
  for (int index = 0; index < definitionCount; ++index) {
    delete definitions[index];
  }
  for (int index = 0; index < textListCount; ++index) {
    if (Prm_Text_Def_Struct* list = textLists[index]) {
      GSD_AllePrmTextTextAngabeStructLoeschen(list->texts, &list->textCount);
      delete list;
    }
  }
}

bool LoadedFile::store(std::string_view content) {
  for (bool last = false; !last;) {
    const std::size_t end = content.find('\n');
    last = end == std::string_view::npos;
    std::string_view line = content.substr(0, end);
    content.remove_prefix(last ? content.size() : end + 1);
    if (!last && line.ends_with('\r')) {
      line.remove_suffix(1);
    }
    // The last piece is always shorter than a full one, even if that leaves it empty.
    for (std::size_t at = 0; at <= line.size(); at += kLongestLine) {
      if (!GSD_ZeileAnhaengen(line.substr(at, kLongestLine))) {
        return false;
      }
    }
  }
  return true;
}

bool LoadedFile::GSD_ZeileAnhaengen(std::string_view text) {
  if (lineCount == GSD_MAX_LINES) {
    return false;
  }
  auto& stored = storage_.emplace_back();
  std::replace_copy(text.begin(), text.end(), stored.begin(), '\t', ' ');
  lines[lineCount++] = stored.data();
  return true;
}

}  // namespace tq4::gsd

using namespace tq4::gsd;

GSD_DATEI_VERWALTUNG_STRUCT* GSD_GSDDateiInVerwaltungsStructEinlesen(char* path,
                                                                     GSD_DATEI_VERWALTUNG_STRUCT* /*ignored*/) {
  if (path == nullptr) {
    return nullptr;
  }
  return tq4::guarded<LoadedFile*>(nullptr, [&] { return LoadedFile::GSD_DateiLaden(path).release(); });
}

int GSD_GSDDateiVerwaltungsStrukturLoeschen(GSD_DATEI_VERWALTUNG_STRUCT* record) {
  delete static_cast<LoadedFile*>(record);
  return 1;
}

int GSD_GetIndexVonGSDDateiInGsdDateiVerwaltStructArray(GSD_DATEI_VERWALTUNG_STRUCT** records, int count, char* path) {
  return indexOf(records, count, [&](const GSD_DATEI_VERWALTUNG_STRUCT& record) {
    return path != nullptr && record.path != nullptr && std::strcmp(record.path, path) == 0;
  });
}
