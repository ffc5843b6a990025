// What stands behind the record that a host holds.
#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <memory>
#include <string_view>
#include <unordered_map>

#include "gsd/logical_lines.h"
#include "tq4/gsd/records.h"

namespace tq4::gsd {

// Finds an entry of one of the record's arrays by its key, without a search. Hosts may append to these arrays too, so
// the index catches up at every use, and starts anew when it proves wrong.
template <typename Entry, auto key>
class EntryIndex {
 public:
  Entry* find(Entry* const* entries, int count, std::uint32_t wanted) {
    if (indexed_ > count || (positions_.contains(wanted) && !isAt(entries, positions_[wanted], wanted))) {
      positions_.clear();
      indexed_ = 0;
    }
    for (; indexed_ < count; ++indexed_) {
      if (entries[indexed_] != nullptr) {
        positions_.try_emplace(entries[indexed_]->*key, indexed_);
      }
    }
    const auto found = positions_.find(wanted);
    return found == positions_.end() ? nullptr : entries[found->second];
  }

 private:
  static bool isAt(Entry* const* entries, int position, std::uint32_t wanted) {
    return entries[position] != nullptr && entries[position]->*key == wanted;
  }

  std::unordered_map<std::uint32_t, int> positions_;
  int indexed_ = 0;
};

class LoadedFile : public GSD_DATEI_VERWALTUNG_STRUCT {
 public:
  // Null when the file cannot be read or is too long.
  static std::unique_ptr<LoadedFile> GSD_DateiLaden(std::string_view name);

  LoadedFile(const LoadedFile&) = delete;
  LoadedFile& operator=(const LoadedFile&) = delete;
  ~LoadedFile();

  const LogicalLines& logicalLines() const { return logicalLines_; }

  // Among those read so far; null when there is none.
  const Ext_User_Prm_Data_InfoStruct* definition(std::uint16_t reference) {
    return definitionIndex_.find(definitions, definitionCount, reference);
  }
  const Prm_Text_Def_Struct* textList(std::uint16_t number) {
    return textListIndex_.find(textLists, textListCount, number);
  }

 private:
  LoadedFile() : GSD_DATEI_VERWALTUNG_STRUCT{} { path = path_.data(); }

  bool store(std::string_view content);
  bool GSD_ZeileAnhaengen(std::string_view text);

  std::array<char, GSD_PATH_SIZE> path_{};
  std::deque<std::array<char, GSD_LINE_SIZE>> storage_;
  LogicalLines logicalLines_;
  EntryIndex<Ext_User_Prm_Data_InfoStruct, &Ext_User_Prm_Data_InfoStruct::reference> definitionIndex_;
  EntryIndex<Prm_Text_Def_Struct, &Prm_Text_Def_Struct::number> textListIndex_;
};

// Every record that the library has made has at least one line, so one without is not a LoadedFile.
inline bool hasLines(const GSD_DATEI_VERWALTUNG_STRUCT* record) { return record != nullptr && record->lineCount > 0; }

}  // namespace tq4::gsd
