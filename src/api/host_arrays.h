// The arrays that hosts pass as a pointer and a signed length, and their texts.
#pragma once

#include <algorithm>
#include <cstddef>
#include <span>
#include <string_view>

#include "support/bytes.h"

namespace tq4::api {

// Empty for a null pointer or a negative length.
inline Bytes hostBytes(const unsigned char* bytes, int length) {
  return bytes != nullptr && length > 0 ? Bytes{bytes, static_cast<std::size_t>(length)} : Bytes{};
}

inline MutableBytes hostBytes(unsigned char* bytes, int length) {
  return bytes != nullptr && length > 0 ? MutableBytes{bytes, static_cast<std::size_t>(length)} : MutableBytes{};
}

// Empty as well when one of the records is missing.
template <class Record>
std::span<Record* const> hostRecords(Record* const* records, int count) {
  if (records == nullptr || count <= 0 || std::find(records, records + count, nullptr) != records + count) {
    return {};
  }
  return {records, static_cast<std::size_t>(count)};
}

// Empty for a null pointer.
inline std::string_view hostText(const char* text) { return text != nullptr ? text : ""; }

}  // namespace tq4::api
