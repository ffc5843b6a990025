#include "support/text.h"

#include <algorithm>

namespace tq4 {

bool copyText(std::span<char> target, std::string_view text) {
  if (target.empty()) {
    return false;
  }
  const std::size_t count = text.copy(target.data(), target.size() - 1);
  target[count] = '\0';
  return count == text.size();
}

std::string_view textIn(std::span<const char> field) {
  return {field.data(), static_cast<std::size_t>(std::find(field.begin(), field.end(), '\0') - field.begin())};
}

}  // namespace tq4
