// What the files behind support/language.h share. The texts are plain ASCII, so they go to the host as they are.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

namespace tq4 {

struct NumberedText {
  std::uint32_t number;
  std::string_view text;
};

std::span<const NumberedText> eventWordings();

}  // namespace tq4
