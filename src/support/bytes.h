// The one reader and the one writer through which all bytes of a wire or a file pass.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <span>
#include <string_view>

namespace tq4 {

using Bytes = std::span<const std::uint8_t>;
using MutableBytes = std::span<std::uint8_t>;

constexpr std::uint8_t lowByte(std::size_t value) { return static_cast<std::uint8_t>(value); }
constexpr std::uint8_t highByte(std::size_t word) { return static_cast<std::uint8_t>(word >> 8); }

inline Bytes asBytes(std::string_view text) {
  return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}
inline std::string_view asText(Bytes bytes) { return {reinterpret_cast<const char*>(bytes.data()), bytes.size()}; }

constexpr bool sameBytes(Bytes a, Bytes b) { return std::equal(a.begin(), a.end(), b.begin(), b.end()); }

// The number in up to four bytes, the first one highest.
constexpr std::uint32_t bigEndian(Bytes digits) {
  std::uint32_t value = 0;
  for (const std::uint8_t digit : digits) {
    value = value << 8 | digit;
  }
  return value;
}

// The same with the first byte lowest.
constexpr std::uint32_t littleEndian(Bytes digits) {
  std::uint32_t value = 0;
  for (auto digit = digits.rbegin(); digit != digits.rend(); ++digit) {
    value = value << 8 | *digit;
  }
  return value;
}

// The reverse of these two. The number is cut to the width of `digits`.
constexpr void storeBigEndian(std::uint32_t value, MutableBytes digits) {
  for (auto digit = digits.rbegin(); digit != digits.rend(); ++digit, value >>= 8) {
    *digit = lowByte(value);
  }
}

constexpr void storeLittleEndian(std::uint32_t value, MutableBytes digits) {
  for (std::uint8_t& digit : digits) {
    digit = lowByte(value);
    value >>= 8;
  }
}

// Reads big-endian fields, by offset or one after the other. A read beyond the end gives zero or an empty span and
// clears ok() for good, so a parser takes all its fields and asks once.
class ByteReader {
 public:
  constexpr explicit ByteReader(Bytes bytes) : bytes_{bytes} {}

  [[nodiscard]] constexpr bool ok() const { return ok_; }
  [[nodiscard]] constexpr std::size_t size() const { return bytes_.size(); }
  [[nodiscard]] constexpr std::size_t position() const { return position_; }
  [[nodiscard]] constexpr std::size_t remaining() const { return bytes_.size() - position_; }
  [[nodiscard]] constexpr bool has(std::size_t offset, std::size_t count) const {
    return offset <= bytes_.size() && count <= bytes_.size() - offset;
  }

  constexpr Bytes bytesAt(std::size_t offset, std::size_t count) {
    if (!has(offset, count)) {
      ok_ = false;
      return {};
    }
    return bytes_.subspan(offset, count);
  }
  constexpr Bytes from(std::size_t offset) { return bytesAt(offset, size() - std::min(offset, size())); }
  constexpr std::uint8_t u8At(std::size_t offset) { return static_cast<std::uint8_t>(bigEndian(bytesAt(offset, 1))); }
  constexpr std::uint16_t u16At(std::size_t offset) {
    return static_cast<std::uint16_t>(bigEndian(bytesAt(offset, 2)));
  }
  constexpr std::uint32_t u32At(std::size_t offset) { return bigEndian(bytesAt(offset, 4)); }

  constexpr Bytes bytes(std::size_t count) {
    const Bytes taken = bytesAt(position_, count);
    position_ += std::min(count, remaining());
    return taken;
  }
  constexpr void skip(std::size_t count) { bytes(count); }
  constexpr std::uint8_t u8() { return static_cast<std::uint8_t>(bigEndian(bytes(1))); }
  constexpr std::uint16_t u16() { return static_cast<std::uint16_t>(bigEndian(bytes(2))); }
  constexpr std::uint32_t u32() { return bigEndian(bytes(4)); }

  // These fill the whole of `field`, or leave it alone when the bytes run out.
  constexpr void into(MutableBytes field) { copy(bytes(field.size()), field); }
  constexpr void intoAt(std::size_t offset, MutableBytes field) { copy(bytesAt(offset, field.size()), field); }

 private:
  static constexpr void copy(Bytes source, MutableBytes field) {
    std::copy(source.begin(), source.end(), field.begin());
  }

  Bytes bytes_;
  std::size_t position_ = 0;
  bool ok_ = true;
};

// Appends big-endian fields to a buffer and patches what it has appended. A write that does not fit is left out whole
// and clears ok() for good.
class ByteWriter {
 public:
  constexpr explicit ByteWriter(MutableBytes buffer) : buffer_{buffer} {}
  ByteWriter(const ByteWriter&) = delete;
  ByteWriter& operator=(const ByteWriter&) = delete;

  // A writer for which the whole buffer counts as written already.
  static constexpr ByteWriter patching(MutableBytes buffer) { return ByteWriter{buffer, buffer.size()}; }

  [[nodiscard]] constexpr bool ok() const { return ok_; }
  [[nodiscard]] constexpr std::size_t size() const { return size_; }
  [[nodiscard]] constexpr std::size_t capacity() const { return buffer_.size(); }
  [[nodiscard]] constexpr std::size_t remaining() const { return buffer_.size() - size_; }
  [[nodiscard]] constexpr MutableBytes written() const { return buffer_.first(size_); }

  constexpr void clear() {
    size_ = 0;
    ok_ = true;
  }
  constexpr void shortenTo(std::size_t size) { size_ = std::min(size_, size); }

  constexpr ByteWriter& bytes(Bytes source) {
    const std::size_t offset = size_;
    return grow(source.size()) ? bytesAt(offset, source) : *this;
  }
  constexpr ByteWriter& bytes(std::initializer_list<std::uint8_t> source) {
    return bytes(Bytes{source.begin(), source.size()});
  }
  constexpr ByteWriter& fill(std::size_t count, std::uint8_t value = 0) {
    if (grow(count)) {
      std::fill_n(written().last(count).begin(), count, value);
    }
    return *this;
  }
  // The numbers are cut to the width of the field.
  constexpr ByteWriter& u8(std::size_t value) { return bytes({lowByte(value)}); }
  constexpr ByteWriter& u16(std::size_t value) { return bytes({highByte(value), lowByte(value)}); }
  constexpr ByteWriter& u32(std::size_t value) {
    return bytes({highByte(value >> 16), lowByte(value >> 16), highByte(value), lowByte(value)});
  }

  constexpr ByteWriter& bytesAt(std::size_t offset, Bytes source) {
    if (offset > size_ || source.size() > size_ - offset) {
      ok_ = false;
    } else {
      std::copy(source.begin(), source.end(), buffer_.subspan(offset).begin());
    }
    return *this;
  }
  constexpr ByteWriter& bytesAt(std::size_t offset, std::initializer_list<std::uint8_t> source) {
    return bytesAt(offset, Bytes{source.begin(), source.size()});
  }
  constexpr ByteWriter& u8At(std::size_t offset, std::size_t value) { return bytesAt(offset, {lowByte(value)}); }
  constexpr ByteWriter& u16At(std::size_t offset, std::size_t value) {
    return bytesAt(offset, {highByte(value), lowByte(value)});
  }
  constexpr ByteWriter& u32At(std::size_t offset, std::size_t value) {
    return bytesAt(offset, {highByte(value >> 16), lowByte(value >> 16), highByte(value), lowByte(value)});
  }

 private:
  constexpr ByteWriter(MutableBytes buffer, std::size_t size) : buffer_{buffer}, size_{size} {}

  constexpr bool grow(std::size_t count) {
    if (count > remaining()) {
      ok_ = false;
      return false;
    }
    size_ += count;
    return true;
  }

  MutableBytes buffer_;
  std::size_t size_ = 0;
  bool ok_ = true;
};

// A writer with a buffer of its own.
template <std::size_t Capacity>
class ByteBuffer : public ByteWriter {
 public:
  ByteBuffer() : ByteWriter{storage_} {}
  explicit ByteBuffer(Bytes start) : ByteBuffer{} { bytes(start); }

 private:
  std::uint8_t storage_[Capacity];
};

}  // namespace tq4
