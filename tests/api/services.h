// The table of services: every TEST_P(Services, ...) is a row, every transport of harness/rig.h a column.
#pragma once

#include <gmock/gmock.h>

#include <iomanip>

#include "harness/hex.h"
#include "harness/rig.h"
#include "tq4/mpi_v2.h"

namespace tq4::test {

struct Outcome {
  int result;
  unsigned short errorWord;

  bool operator==(const Outcome&) const = default;
};

inline void PrintTo(const Outcome& outcome, std::ostream* out) {
  *out << "result " << outcome.result << " with error word 0x" << std::hex << outcome.errorWord << std::dec;
}

// What the error word holds before each call.
constexpr unsigned short kUntouched = 0x7777;

constexpr Outcome kDone{0, 0};
constexpr Outcome kNotOffered{static_cast<short>(0x8001), kUntouched};
constexpr Outcome refusedWith(unsigned short errorWord) { return {0, errorWord}; }

// Runs `call` with a place for the error word.
template <typename Call>
Outcome outcomeOf(Call call) {
  short error = kUntouched;
  const int result = call(&error);
  return {result, static_cast<unsigned short>(error)};
}

// The exports take names as char*.
class Name {
 public:
  explicit Name(std::string text) : text_{std::move(text)} {}
  operator char*() { return text_.data(); }  // NOLINT(google-explicit-constructor)

 private:
  std::string text_;
};

class Connected {
 protected:
  explicit Connected(const Transport& transport) : station{transport} {}
  ~Connected() { EXPECT_THAT(cpu.violations(), testing::IsEmpty()); }

  // For the many exports that take the id first and the error word last.
  template <typename Export, typename... Arguments>
  Outcome call(Export function, Arguments&&... arguments) {
    return outcomeOf([&](short* error) { return function(id, std::forward<Arguments>(arguments)..., error); });
  }

  // The error word of a flat export, which its result must agree with.
  template <typename Export, typename... Arguments>
  int flat(Export function, Arguments&&... arguments) {
    std::uint16_t error = kUntouched;
    const bool succeeded = function(id, std::forward<Arguments>(arguments)..., &error);
    EXPECT_EQ(succeeded, error == 0);
    return error;
  }

  Station station;
  sim::Cpu& cpu = station.cpu;
  const int id = station.id();
};

class Services : public testing::TestWithParam<Transport>, protected Connected {
 protected:
  Services() : Connected{GetParam()} {}

  static bool offers(Service service) { return GetParam().offers(service); }
};

}  // namespace tq4::test
