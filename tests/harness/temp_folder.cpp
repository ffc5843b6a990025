/*
 * Creates a randomly named folder below the system's temporary directory, reads and writes files
 * in it and removes it at the end.
 */
#include "harness/temp_folder.h"

#include <fstream>
#include <iterator>
#include <random>

namespace tq4::test {

TempFolder::TempFolder() {
  std::random_device random;
  // create_directory returns false for a name that is already taken, so the loop draws another
  // one.
  do {
    path_ = std::filesystem::temp_directory_path() / ("tq4-" + std::to_string(random()));
  } while (!std::filesystem::create_directory(path_));
}

TempFolder::~TempFolder() {
  std::error_code ignored;
  // The process leaves the folder before it is removed; an empty path means that enter() was not
  // called.
  if (!previousFolder_.empty()) {
    std::filesystem::current_path(previousFolder_, ignored);
  }
  std::filesystem::remove_all(path_, ignored);
}

std::string TempFolder::write(std::string_view name, std::span<const std::uint8_t> bytes) const {
  return writeText(name, std::string{bytes.begin(), bytes.end()});
}

std::string TempFolder::writeText(std::string_view name, std::string_view text) const {
  // The temporary stream closes at the end of this statement, so the file is complete when its
  // name is returned.
  std::ofstream{path_ / name, std::ios::binary} << text;
  return file(name);
}

std::vector<std::uint8_t> TempFolder::read(std::string_view name) const {
  const std::string text = readText(name);
  return {text.begin(), text.end()};
}

std::string TempFolder::readText(std::string_view name) const {
  std::ifstream stream{path_ / name, std::ios::binary};
  return {std::istreambuf_iterator<char>{stream}, {}};
}

void TempFolder::enter() {
  previousFolder_ = std::filesystem::current_path();
  std::filesystem::current_path(path_);
}

}  // namespace tq4::test
