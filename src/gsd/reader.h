// Walks forward through a loaded file. Its only state is the record's line cursor.
#pragma once

#include <optional>
#include <string_view>

#include "gsd/loaded_file.h"

namespace tq4::gsd {

// A search gives the logical line that it found and leaves the cursor behind it.
class Reader {
 public:
  using Found = std::optional<std::string_view>;

  explicit Reader(GSD_DATEI_VERWALTUNG_STRUCT& record);

  int position() const { return cursor_; }
  void seek(int position) { cursor_ = position; }

  // A station keyword, wherever it stands.
  Found GSD_SchluesselwortSuchen(std::string_view keyword);
  // Up to the end of the module that the cursor is in.
  Found GSD_SchluesselwortImModulSuchen(std::string_view keyword);
  Found GSD_SchluesselwortAusserhalbModulSuchen(std::string_view keyword);

  // The nth Module line from the cursor on.
  Found findModule(int nth = 1);
  // The first line of a block, anywhere in the file.
  Found findBlock(Block block, std::uint16_t number);

  // The next line that is not empty. One whose continuation is missing counts as the end of the file.
  Found GSD_ZeileMitFortsetzungLesen();

 private:
  std::optional<Line> GSD_ZeileLesen();
  Found readAt(std::optional<int> position);

  const LogicalLines& lines_;
  std::int32_t& cursor_;
};

}  // namespace tq4::gsd
