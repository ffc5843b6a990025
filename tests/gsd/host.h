// What a host of gsdtora3 holds. Each buffer is a heap block of exactly its documented size, so that an overrun shows.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "harness/temp_folder.h"
#include "tq4/gsd.h"

namespace tq4::test {

using GsdRecord = GSD_DATEI_VERWALTUNG_STRUCT;
using LoadedGsd = std::unique_ptr<GsdRecord, int (*)(GsdRecord*)>;

inline LoadedGsd loadGsdFile(std::string path) {
  return {GSD_GSDDateiInVerwaltungsStructEinlesen(path.data(), nullptr), GSD_GSDDateiVerwaltungsStrukturLoeschen};
}

inline LoadedGsd loadGsd(std::string_view text) { return loadGsdFile(TempFolder{}.writeText("station.gsd", text)); }

// `count` times the text, with each "#" replaced by the running number, counted from 1.
inline std::string repeated(std::string_view text, int count) {
  std::string all;
  for (int number = 1; number <= count; ++number) {
    for (const char c : text) {
      all += c == '#' ? std::to_string(number) : std::string{c};
    }
  }
  return all;
}

class GsdList {
 public:
  explicit GsdList(std::size_t count) : entries_(count) {
    for (Entry& entry : entries_) {
      pointers_.push_back(&entry.record);
    }
  }
  GsdList(const GsdList&) = delete;
  GsdList& operator=(const GsdList&) = delete;
  ~GsdList() {
    for (GSD_Liste_Struct* record : pointers_) {
      GSD_AlleExtUserPrmDataRefAngabenStructLoeschen(record->references, &record->referenceCount);
    }
  }

  GSD_Liste_Struct** data() { return pointers_.data(); }
  GSD_Liste_Struct& operator[](std::size_t index) { return entries_[index].record; }

  std::vector<unsigned char> identifier(std::size_t index) const {
    const Entry& entry = entries_[index];
    return {entry.identifier.begin(), entry.identifier.begin() + entry.record.identifierCount};
  }
  std::vector<unsigned char> parameters(std::size_t index) const {
    const Entry& entry = entries_[index];
    return {entry.parameters.begin(), entry.parameters.begin() + entry.record.userParameterLength};
  }

 private:
  struct Entry {
    std::vector<char> name = std::vector<char>(GSD_MODULE_NAME_SIZE);
    std::vector<unsigned char> identifier = std::vector<unsigned char>(GSD_IDENTIFIER_SIZE);
    std::vector<unsigned char> parameters = std::vector<unsigned char>(GSD_PARAMETER_SIZE);
    GSD_Liste_Struct record{
        .name = name.data(), .identifierBytes = identifier.data(), .userParameterBytes = parameters.data()};
  };

  std::vector<Entry> entries_;
  std::vector<GSD_Liste_Struct*> pointers_;
};

}  // namespace tq4::test
