// What the exports have in common.
#pragma once

#include <span>

#include "gsd/reader.h"
#include "support/guarded.h"

namespace tq4::gsd {

// Checks the arguments and runs body(Reader&) from the start line.
template <typename Body>
int query(GSD_DATEI_VERWALTUNG_STRUCT* record, int startLine, bool argumentsValid, Body body) noexcept {
  if (record == nullptr || startLine < 0 || !argumentsValid) {
    return GSD_ERROR_ARGUMENT;
  }
  return guarded<int>(GSD_ERROR_GENERAL, [&] {
    Reader reader{*record};
    reader.seek(startLine);
    return body(reader);
  });
}

// Runs body(Reader&, GSD_Liste_Struct&, the Module line) for each record of the host's list, until one fails.
template <typename Body>
int moduleQuery(GSD_DATEI_VERWALTUNG_STRUCT* record, GSD_Liste_Struct** list, int first, int count, int startLine,
                Body body) {
  return query(record, startLine, hasLines(record) && list != nullptr && count > 0, [&](Reader& reader) -> int {
    for (GSD_Liste_Struct* module : std::span{list + first, static_cast<std::size_t>(count)}) {
      const auto line = reader.findModule();
      if (!line) {
        return GSD_ERROR_MODULE;
      }
      if (const int result = module == nullptr ? GSD_ERROR_ARGUMENT : body(reader, *module, *line); result != 0) {
        return result;
      }
    }
    return 0;
  });
}

// The index of the first of a host's records that passes the test, or -1.
template <typename Entry, typename Test>
int indexOf(Entry* const* array, int count, Test test) {
  for (int index = 0; array != nullptr && index < count; ++index) {
    if (array[index] != nullptr && test(*array[index])) {
      return index;
    }
  }
  return -1;
}

}  // namespace tq4::gsd
