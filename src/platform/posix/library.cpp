#include "platform/library.h"

#include <dlfcn.h>
#include <strings.h>

#include <string_view>

namespace tq4::platform {
namespace {

// The dynamic linker looks for a name without a slash in its own search path only.
void* load(const std::string& fileName) { return ::dlopen(fileName.c_str(), RTLD_NOW | RTLD_LOCAL); }

std::string withoutExtension(const std::string& name) {
  constexpr std::string_view kExtension = ".dll";
  const std::size_t stem = name.size() - std::min(name.size(), kExtension.size());
  return ::strcasecmp(name.c_str() + stem, kExtension.data()) == 0 ? name.substr(0, stem) : name;
}

}  // namespace

Library::Library(const std::string& name) {
  if (name.find('/') == std::string::npos) {
    handle_.reset(load("lib" + withoutExtension(name) + ".so"));
  }
}

Library Library::packetCapture() {
  Library library;
  // Debian and its offspring keep an older version number for the same interface.
  for (const char* fileName : {"libpcap.so.1", "libpcap.so.0.8"}) {
    if (!library.isLoaded()) {
      library.handle_.reset(load(fileName));
    }
  }
  return library;
}

void Library::Unloader::operator()(void* handle) const { ::dlclose(handle); }

Library::AnyFunction Library::address(const char* name) const {
  return reinterpret_cast<AnyFunction>(::dlsym(handle_.get(), name));
}

}  // namespace tq4::platform
