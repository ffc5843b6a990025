#include "sim/buffer.h"

#include <algorithm>

namespace tq4::sim {

Builder& Builder::append(View values) {
  bytes_.insert(bytes_.end(), values.begin(), values.end());
  return *this;
}

Builder& Builder::text(std::string_view characters) {
  bytes_.insert(bytes_.end(), characters.begin(), characters.end());
  return *this;
}

Builder& Builder::padTo(std::size_t size, std::uint8_t filler) {
  bytes_.resize(std::max(size, bytes_.size()), filler);
  return *this;
}

}  // namespace tq4::sim
