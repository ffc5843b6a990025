#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace tq4::test {

// A fresh folder that goes, with all that is in it, when the object does.
class TempFolder {
 public:
  TempFolder();
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;
  ~TempFolder();

  [[nodiscard]] const std::filesystem::path& path() const { return path_; }
  // The full name of a file in the folder, as a host would pass it.
  [[nodiscard]] std::string file(std::string_view name) const { return (path_ / name).string(); }

  // Both return file(name).
  std::string write(std::string_view name, std::span<const std::uint8_t> bytes) const;
  std::string writeText(std::string_view name, std::string_view text) const;
  // Empty when there is no such file.
  [[nodiscard]] std::vector<std::uint8_t> read(std::string_view name) const;
  [[nodiscard]] std::string readText(std::string_view name) const;

  // Makes it the current folder for the rest of its life.
  void enter();

 private:
  std::filesystem::path path_;
  std::filesystem::path previousFolder_;
};

}  // namespace tq4::test
