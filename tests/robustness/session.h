// A session that goes through every kind of dialogue, and knows what each must bring.
#pragma once

#include <functional>
#include <optional>

#include "harness/rig.h"

namespace tq4::test {

struct Step {
  const char* name;
  // What the host got or, for a write, what the CPU then holds. None when the library reported an error.
  std::function<std::optional<sim::Buffer>()> run;
  sim::Buffer rightData;
};

// Sets the CPU up for the steps that it returns.
std::vector<Step> prepareSession(Station& station, const Transport& transport);

}  // namespace tq4::test
