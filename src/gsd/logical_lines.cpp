#include "gsd/logical_lines.h"

#include <algorithm>

#include "gsd/values.h"
#include "support/ascii.h"
#include "tq4/gsd/records.h"

namespace tq4::gsd {
namespace {

// Where the comment begins. A text in quotes may run over several stored lines, hence the state.
std::size_t findComment(std::string_view stored, bool& quoted) {
  for (std::size_t at = 0; at < stored.size(); ++at) {
    if (stored[at] == '"') {
      quoted = !quoted;
    } else if (stored[at] == ';' && !quoted) {
      return at;
    }
  }
  return std::string_view::npos;
}

// A list that breaks off with ",\" may go on behind empty lines and comments. Gives the stored line where it does so,
// if the first one with any content from `position` on holds values.
std::optional<int> restOfList(std::string_view start, std::span<char* const> stored, int position) {
  if (!U_LeerzeichenAmEndeEntfernen(start).ends_with(',')) {
    return std::nullopt;
  }
  for (; position < std::ssize(stored); ++position) {
    const std::string_view line = stored[position];
    const std::string values = U_LeerzeichenEntfernen(line.substr(0, line.find(';')));
    if (!values.empty() && !isPiece(stored[position - 1])) {
      const bool isModuleNumber = std::all_of(values.begin(), values.end(), isDigit) &&
                                  GSD_SchluesselwortPruefen(start, "Module", Match::Loose);
      return leadingNumber(values) && !behind(values, '=') && !isModuleNumber ? std::optional{position} : std::nullopt;
    }
  }
  return std::nullopt;
}

// The number in "keyword = number".
std::optional<std::uint16_t> blockNumber(std::string_view line, std::string_view keyword) {
  line = U_LeerzeichenAmAnfangEntfernen(line);
  if (!endOfKeyword(line.substr(0, keyword.size()), keyword)) {
    return std::nullopt;
  }
  line = U_LeerzeichenAmAnfangEntfernen(line.substr(keyword.size()));
  const auto number = line.starts_with('=') ? leadingNumber(line.substr(1)) : std::nullopt;
  if (!number || !number->endsWord() || !kRangeOf<std::uint16_t>.holds(number->value)) {
    return std::nullopt;
  }
  return static_cast<std::uint16_t>(number->value);
}

}  // namespace

bool isPiece(std::string_view stored) { return stored.size() == GSD_LINE_SIZE - 1; }

std::optional<std::size_t> endOfKeyword(std::string_view line, std::string_view keyword) {
  const auto found = std::search(line.begin(), line.end(), keyword.begin(), keyword.end(),
                                 [](char left, char right) { return upperCase(left) == upperCase(right); });
  if (found == line.end()) {
    return std::nullopt;
  }
  return static_cast<std::size_t>(found - line.begin()) + keyword.size();
}

bool GSD_SchluesselwortPruefen(std::string_view line, std::string_view keyword, Match match) {
  const auto end = endOfKeyword(line, keyword);
  if (!end) {
    return false;
  }
  const std::string_view before = line.substr(0, *end - keyword.size());
  // The sub-families of Slave_Family are free text too: "3@Analog Module".
  if ((!before.empty() && before.back() != ' ') || before.find_first_of("\"@") != std::string_view::npos) {
    return false;
  }
  const char after = *end < line.size() ? line[*end] : ' ';
  return match == Match::Strict ? after == ' ' : !isLetterOrDigit(after) && after != '_';
}

LogicalLines::LogicalLines(std::span<char* const> stored) : spans_(stored.size()) {
  for (int position = 0; position < size(); position = spans_[position].next) {
    join(stored, position);
    index(position);
  }
}

// Appends the logical line that begins at `first`.
void LogicalLines::join(std::span<char* const> stored, int first) {
  const std::size_t begin = text_.size();
  int next = first;
  bool quoted = false;
  bool inComment = false;
  bool continued = true;
  int resumesAt = first;
  while (continued && next < size()) {
    const std::string_view part = stored[next];
    spans_[next++].begin = text_.size();
    if (!inComment) {
      const std::size_t comment = findComment(part, quoted);
      inComment = comment != std::string_view::npos;
      text_ += part.substr(0, comment);
    }
    if (!isPiece(part)) {
      inComment = false;
      text_.resize(begin + U_LeerzeichenAmEndeEntfernen(std::string_view{text_}.substr(begin)).size());
      continued = text_.size() > begin && text_.back() == '\\';
      if (continued) {
        text_.pop_back();
        resumesAt = restOfList(std::string_view{text_}.substr(begin), stored, next).value_or(next);
      }
      continued = continued || next <= resumesAt;
    }
  }
  // Backwards, because cutting the end of the text may have taken back what earlier parts had added.
  std::size_t limit = text_.size();
  for (int position = next - 1; position >= first; --position) {
    limit = std::min(limit, spans_[position].begin);
    spans_[position] = {limit, text_.size(), next, continued};
  }
}

void LogicalLines::index(int position) {
  const std::string_view line = at(position).text;
  if (GSD_SchluesselwortPruefen(line, "Module", Match::Loose)) {
    modules_.push_back(position);
  }
  if (const auto definition = blockNumber(line, "ExtUserPrmData")) {
    definitions_.try_emplace(*definition, position);
  } else if (const auto textList = blockNumber(line, "PrmText")) {
    textLists_.try_emplace(*textList, position);
  }
}

Line LogicalLines::at(int position) const {
  const Span& span = spans_[position];
  return {std::string_view{text_}.substr(span.begin, span.end - span.begin), span.next, span.unfinished};
}

std::span<const int> LogicalLines::modulesFrom(int position) const {
  return {std::lower_bound(modules_.begin(), modules_.end(), position), modules_.end()};
}

std::optional<int> LogicalLines::find(Block block, std::uint16_t number) const {
  const auto& positions = block == Block::Definition ? definitions_ : textLists_;
  const auto found = positions.find(number);
  return found == positions.end() ? std::nullopt : std::optional{found->second};
}

}  // namespace tq4::gsd
