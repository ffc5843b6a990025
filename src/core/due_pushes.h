#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

namespace tq4 {

// The continuous jobs that were polled and whose push has not been taken yet. Such a push can come in the middle of
// any other service, which knows it by its job number and passes over it. The job's next poll then has to ask anew.
class DuePushes {
 public:
  void expect(std::uint16_t job) {
    forget(job);
    jobs_.push_back({job, false});
  }
  void forget(std::uint16_t job) {
    std::erase_if(jobs_, [job](const Due& due) { return due.job == job; });
  }

  // False when no push is due for that job.
  bool passOver(std::uint16_t job) {
    const auto due = std::find(jobs_.begin(), jobs_.end(), Due{job, false});
    if (due == jobs_.end()) {
      return false;
    }
    due->passedOver = true;
    return true;
  }
  [[nodiscard]] bool wasPassedOver(std::uint16_t job) const {
    return std::find(jobs_.begin(), jobs_.end(), Due{job, true}) != jobs_.end();
  }

 private:
  struct Due {
    std::uint16_t job;
    bool passedOver;

    bool operator==(const Due&) const = default;
  };

  std::vector<Due> jobs_;
};

}  // namespace tq4
