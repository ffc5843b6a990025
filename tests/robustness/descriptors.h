#pragma once

#include <filesystem>

namespace tq4::test {

// Those of the whole process, so count them while no simulated device is running.
inline std::ptrdiff_t openDescriptors() {
  return std::distance(std::filesystem::directory_iterator{"/proc/self/fd"}, {});
}

}  // namespace tq4::test
