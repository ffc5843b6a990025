#include "support/ascii.h"

#include <algorithm>

namespace tq4 {

std::string U_LeerzeichenEntfernen(std::string_view text) {
  std::string result{text};
  std::erase(result, ' ');
  return result;
}

std::string_view U_LeerzeichenAmAnfangEntfernen(std::string_view text) {
  return text.substr(std::min(text.find_first_not_of(' '), text.size()));
}

std::string_view U_LeerzeichenAmEndeEntfernen(std::string_view text) {
  const std::size_t last = text.find_last_not_of(' ');
  return text.substr(0, last == std::string_view::npos ? 0 : last + 1);
}

std::string upperCase(std::string_view text) {
  std::string result{text};
  for (char& c : result) {
    c = upperCase(c);
  }
  return result;
}

}  // namespace tq4
