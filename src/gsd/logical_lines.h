// The lines of a file as the queries see them: comments cut, continuations joined, blocks indexed.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace tq4::gsd {

// What may follow a keyword.
enum class Match {
  Loose,   // anything that does not continue the word: no letter, digit or underscore
  Strict,  // only a blank
};

// Positions are indexes of stored lines throughout.
struct Line {
  std::string_view text;  // without trailing blanks
  int next;
  bool unfinished;  // the file ends where a continuation should follow
};

// Where the first occurrence of the keyword, in either case, ends.
std::optional<std::size_t> endOfKeyword(std::string_view line, std::string_view keyword);

// Whether the first occurrence of the keyword is a word of its own and not part of a text.
bool GSD_SchluesselwortPruefen(std::string_view line, std::string_view keyword, Match match);

enum class Block { Definition, TextList };

class LogicalLines {
 public:
  LogicalLines() = default;
  explicit LogicalLines(std::span<char* const> stored);

  int size() const { return static_cast<int>(spans_.size()); }

  // From the middle of a logical line this is the rest of it.
  Line at(int position) const;

  // Where the Module lines from `position` on begin. The position must not lie in the middle of a logical line.
  std::span<const int> modulesFrom(int position) const;

  // The first "ExtUserPrmData = number" or "PrmText = number" line.
  std::optional<int> find(Block block, std::uint16_t number) const;

 private:
  struct Span {
    std::size_t begin;
    std::size_t end;
    int next;
    bool unfinished;
  };

  void join(std::span<char* const> stored, int first);
  void index(int position);

  std::string text_;
  std::vector<Span> spans_;  // one for each stored line
  std::vector<int> modules_;
  std::unordered_map<std::uint16_t, int> definitions_;
  std::unordered_map<std::uint16_t, int> textLists_;
};

// A stored line that fills its array is a piece of a longer one, which goes on in the next.
bool isPiece(std::string_view stored);

}  // namespace tq4::gsd
