// A shared library that is loaded by name.
#pragma once

#include <memory>
#include <string>
#include <type_traits>

// The convention of functions that clean the stack themselves. Only 32-bit Windows tells it from the usual one.
#ifdef _WIN32
#define TQ4_STDCALL __stdcall
#else
#define TQ4_STDCALL
#endif

namespace tq4::platform {

class Library {
 public:
  Library() = default;
  // `name` is the Windows name; elsewhere "X.dll" is libX.so. The current folder is never searched.
  explicit Library(const std::string& name);

  // WinPcap or Npcap on Windows, the system's libpcap elsewhere.
  static Library packetCapture();

  [[nodiscard]] bool isLoaded() const { return handle_ != nullptr; }
  void unload() { handle_.reset(); }

  // Points `entry` at the function of that name. False, and null, when there is none or nothing is loaded.
  template <typename Function>
  requires std::is_function_v<Function>
  bool find(const char* name, Function*& entry) const {
    entry = isLoaded() ? reinterpret_cast<Function*>(address(name)) : nullptr;
    return entry != nullptr;
  }

 private:
  using AnyFunction = void (*)();
  struct Unloader {
    void operator()(void* handle) const;
  };

  [[nodiscard]] AnyFunction address(const char* name) const;

  std::unique_ptr<void, Unloader> handle_;
};

}  // namespace tq4::platform
