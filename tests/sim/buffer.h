// The simulator's own byte helpers. Numbers are big-endian; a read past the end throws std::out_of_range.
#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace tq4::sim {

using Buffer = std::vector<std::uint8_t>;
using View = std::span<const std::uint8_t>;

inline View slice(View bytes, std::size_t offset, std::size_t count) {
  if (offset > bytes.size() || count > bytes.size() - offset) {
    throw std::out_of_range{"a field lies beyond the end of its telegram"};
  }
  return bytes.subspan(offset, count);
}

inline View from(View bytes, std::size_t offset) { return slice(bytes, offset, bytes.size() - offset); }
inline Buffer copyOf(View bytes) { return {bytes.begin(), bytes.end()}; }

inline std::uint8_t byteAt(View bytes, std::size_t offset) { return slice(bytes, offset, 1)[0]; }

inline std::uint16_t wordAt(View bytes, std::size_t offset) {
  return static_cast<std::uint16_t>(byteAt(bytes, offset) << 8 | byteAt(bytes, offset + 1));
}

inline std::uint32_t dwordAt(View bytes, std::size_t offset) {
  return std::uint32_t{wordAt(bytes, offset)} << 16 | wordAt(bytes, offset + 2);
}

inline std::string textAt(View bytes, std::size_t offset, std::size_t count) {
  const View text = slice(bytes, offset, count);
  return {text.begin(), text.end()};
}

inline void setWord(Buffer& bytes, std::size_t offset, std::size_t value) {
  bytes.at(offset) = static_cast<std::uint8_t>(value >> 8);
  bytes.at(offset + 1) = static_cast<std::uint8_t>(value);
}

// Builds a telegram field by field: Buffer head = Builder{}.bytes({0x03, 0x00}).word(length);
class Builder {
 public:
  Builder& byte(std::size_t value) {
    bytes_.push_back(static_cast<std::uint8_t>(value));
    return *this;
  }
  Builder& word(std::size_t value) { return byte(value >> 8).byte(value); }
  Builder& dword(std::size_t value) { return word(value >> 16).word(value); }
  Builder& bytes(std::initializer_list<std::uint8_t> values) { return append({values.begin(), values.size()}); }
  Builder& append(View values);
  Builder& text(std::string_view characters);
  // Fills up to a total of `size` bytes.
  Builder& padTo(std::size_t size, std::uint8_t filler = 0);
  Builder& padToEven() { return padTo(size() + size() % 2); }

  [[nodiscard]] std::size_t size() const { return bytes_.size(); }
  operator Buffer() const { return bytes_; }  // NOLINT(google-explicit-constructor)
  operator View() const { return bytes_; }    // NOLINT(google-explicit-constructor)

 private:
  Buffer bytes_;
};

}  // namespace tq4::sim
