// Texts on their way into a host's buffer.
#pragma once

#include <span>
#include <string_view>

namespace tq4 {

// Copies as much of the text as fits and terminates it. False when it was cut, or when there is no room at all.
bool copyText(std::span<char> target, std::string_view text);

// The text in a fixed field: up to its terminator, or the whole field when it has none.
std::string_view textIn(std::span<const char> field);

}  // namespace tq4
