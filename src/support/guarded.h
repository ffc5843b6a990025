#pragma once

namespace tq4 {

// No exception may reach a host: the result of `work`, converted to the type of `failure`, or `failure` when it throws.
template <class Result, class Work>
Result guarded(Result failure, Work&& work) noexcept {
  try {
    return static_cast<Result>(work());
  } catch (...) {
    return failure;
  }
}

}  // namespace tq4
