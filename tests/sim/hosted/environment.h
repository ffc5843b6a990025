#pragma once

#include <cstdlib>
#include <filesystem>
#include <string>

namespace tq4::sim {

// Gives an environment variable another value until the end of the scope.
class ScopedVariable {
 public:
  ScopedVariable(const char* name, const std::string& value) : name_{name}, old_{valueOf(name)} { set(value); }
  ScopedVariable(const ScopedVariable&) = delete;
  ~ScopedVariable() { set(old_); }

  static std::string valueOf(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr ? value : "";
  }

 private:
  void set(const std::string& value) const {
#ifdef _WIN32
    _putenv_s(name_, value.c_str());
#else
    setenv(name_, value.c_str(), 1);
#endif
  }

  const char* name_;
  std::string old_;
};

// Puts a folder first where libraries are looked for. On Linux only programs started afterwards notice.
inline ScopedVariable searchFirstIn(const std::filesystem::path& folder) {
#ifdef _WIN32
  const char* name = "PATH";
  const char separator = ';';
#else
  const char* name = "LD_LIBRARY_PATH";
  const char separator = ':';
#endif
  const std::string others = ScopedVariable::valueOf(name);
  return {name,
          std::filesystem::absolute(folder).make_preferred().string() + (others.empty() ? "" : separator + others)};
}

}  // namespace tq4::sim
