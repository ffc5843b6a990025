#include "gsd/reader.h"

#include <algorithm>

namespace tq4::gsd {
namespace {

bool beginsModule(const Line& line) { return GSD_SchluesselwortPruefen(line.text, "Module", Match::Loose); }
bool endsModule(const Line& line) { return GSD_SchluesselwortPruefen(line.text, "EndModule", Match::Strict); }

const LogicalLines& linesOf(GSD_DATEI_VERWALTUNG_STRUCT& record) {
  static const LogicalLines kNone;
  return hasLines(&record) ? static_cast<LoadedFile&>(record).logicalLines() : kNone;
}

}  // namespace

Reader::Reader(GSD_DATEI_VERWALTUNG_STRUCT& record) : lines_{linesOf(record)}, cursor_{record.lineCursor} {}

Reader::Found Reader::GSD_SchluesselwortSuchen(std::string_view keyword) {
  while (const auto line = GSD_ZeileLesen()) {
    if (GSD_SchluesselwortPruefen(line->text, keyword, Match::Loose)) {
      return line->text;
    }
  }
  return std::nullopt;
}

Reader::Found Reader::GSD_SchluesselwortImModulSuchen(std::string_view keyword) {
  // A module without an EndModule line of its own must not take the lines of the next one.
  while (cursor_ < lines_.size() && !beginsModule(lines_.at(cursor_))) {
    const auto line = GSD_ZeileLesen();
    if (!line || endsModule(*line)) {
      break;
    }
    if (GSD_SchluesselwortPruefen(line->text, keyword, Match::Loose)) {
      return line->text;
    }
  }
  return std::nullopt;
}

Reader::Found Reader::GSD_SchluesselwortAusserhalbModulSuchen(std::string_view keyword) {
  bool inModule = false;
  while (const auto line = GSD_ZeileLesen()) {
    inModule = (inModule || beginsModule(*line)) && !endsModule(*line);
    if (!inModule && GSD_SchluesselwortPruefen(line->text, keyword, Match::Loose)) {
      return line->text;
    }
  }
  return std::nullopt;
}

Reader::Found Reader::findModule(int nth) {
  // A start line may lie in the middle of a logical line, of which the index knows nothing.
  const auto first = GSD_ZeileLesen();
  if (first && nth >= 1 && beginsModule(*first) && --nth == 0) {
    return first->text;
  }
  const std::span<const int> modules = lines_.modulesFrom(cursor_);
  return readAt(nth >= 1 && nth <= std::ssize(modules) ? std::optional{modules[nth - 1]} : std::nullopt);
}

Reader::Found Reader::findBlock(Block block, std::uint16_t number) { return readAt(lines_.find(block, number)); }

Reader::Found Reader::GSD_ZeileMitFortsetzungLesen() {
  for (auto line = GSD_ZeileLesen(); line && !line->unfinished; line = GSD_ZeileLesen()) {
    if (!line->text.empty()) {
      return line->text;
    }
  }
  return std::nullopt;
}

std::optional<Line> Reader::GSD_ZeileLesen() {
  if (cursor_ >= lines_.size()) {
    return std::nullopt;
  }
  const Line line = lines_.at(cursor_);
  cursor_ = line.next;
  return line;
}

// Without a position the cursor ends where a search through all lines would have left it.
Reader::Found Reader::readAt(std::optional<int> position) {
  cursor_ = position.value_or(std::max(cursor_, lines_.size()));
  const auto line = GSD_ZeileLesen();
  return line ? Found{line->text} : std::nullopt;
}

}  // namespace tq4::gsd
