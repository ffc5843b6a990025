// Between a host's loose pointers and the values of the evaluators.
#pragma once

#include <initializer_list>
#include <string_view>

#include "api/guard.h"
#include "api/host_arrays.h"
#include "support/text.h"

namespace tq4::api {

// For a text whose length is bounded by the size that the export's comment names.
inline void putText(char* target, std::string_view text) { copyText({target, text.size() + 1}, text); }

// One value to each target.
template <class Values, class Target>
void spread(const Values& values, std::initializer_list<Target*> targets) {
  auto value = std::begin(values);
  for (Target* target : targets) {
    *target = *value++;
  }
}

// The same, leaving a target alone where there is no value.
template <class Values, class Target>
void spreadPresent(const Values& values, std::initializer_list<Target*> targets) {
  auto value = std::begin(values);
  for (Target* target : targets) {
    *target = (value++)->value_or(*target);
  }
}

// The export of an evaluator: 1 or 0 as `work` says, and 0 when one of the `outputs` is null.
template <class Work>
int evaluator(std::initializer_list<const void*> outputs, Work&& work) noexcept {
  return allGiven(outputs) && guarded(false, work) ? 1 : 0;
}

}  // namespace tq4::api
