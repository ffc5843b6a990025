// What every export does around its work: find the connection, check the host's pointers, let no exception out.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <initializer_list>

#include "core/instances.h"
#include "support/guarded.h"

namespace tq4::api {

// What most exports answer to an id that is not in the table.
constexpr short kUnknownId = -32768;

template <class... Pointers>
constexpr bool anyNull(Pointers... pointers) {
  return ((pointers == nullptr) || ...);
}

inline bool allGiven(std::initializer_list<const void*> pointers) {
  return std::find(pointers.begin(), pointers.end(), nullptr) == pointers.end();
}

// The result of `work` on the connection; `unknown` when there is no such connection, or when it throws.
template <class Result, class Work>
Result withConnection(int id, Result unknown, Work&& work) noexcept {
  TMPI_V2Class* connection = findInstance(id);
  return connection != nullptr ? guarded(unknown, [&] { return work(*connection); }) : unknown;
}

// The common export: a short result, kUnknownId, and 510 when one of the `required` pointers is null.
template <class Work>
short service(int id, std::initializer_list<const void*> required, Work&& work) noexcept {
  return withConnection(id, kUnknownId, [&](TMPI_V2Class& connection) -> int {
    return allGiven(required) ? work(connection) : errors::kBadArgument;
  });
}

// Most signatures carry the error word as a signed short.
inline ErrorWord& errorWord(short* error) { return *reinterpret_cast<ErrorWord*>(error); }

// The whole export for a service that has nothing but an error word.
inline short plainService(int id, short* error, int (TMPI_V2Class::*method)(ErrorWord&)) noexcept {
  return service(id, {error}, [&](TMPI_V2Class& connection) { return (connection.*method)(errorWord(error)); });
}

// Runs a service that writes an answer into the host's buffer, and reports the answer's length.
template <class Length, class Work>
int answerInto(unsigned char* buffer, std::size_t capacity, Length* length, Work&& work) {
  ByteWriter answer{MutableBytes{buffer, capacity}};
  const int result = work(answer);
  if (result != kNotOffered) {
    *length = static_cast<Length>(answer.size());
  }
  return result;
}

}  // namespace tq4::api
