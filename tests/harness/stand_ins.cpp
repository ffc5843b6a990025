#include "harness/stand_ins.h"

#ifndef _WIN32
#include <dlfcn.h>
#endif

namespace tq4::test {
namespace {

// Linux reads its search path only when a program starts, but it knows a library that is loaded by its bare name.
std::shared_ptr<void> preload([[maybe_unused]] const std::string& subfolder, [[maybe_unused]] const std::string& name) {
#ifndef _WIN32
  const std::string file = STAND_IN_FOLDER "/" + subfolder + "/lib" + name + ".so";
  if (void* library = dlopen(file.c_str(), RTLD_NOW)) {
    return {library, dlclose};
  }
#endif
  return nullptr;
}

}  // namespace

InstalledStandIns::InstalledStandIns(const std::string& subfolder)
    : searchPath_{sim::searchFirstIn(STAND_IN_FOLDER "/" + subfolder)},
      brenta_{preload(subfolder, "Brenta")},
      s7online_{preload(subfolder, "S7onlinx")} {}

}  // namespace tq4::test
