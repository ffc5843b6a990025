#pragma once

#include <memory>
#include <string>

#include "sim/hosted/environment.h"

namespace tq4::test {

// While it lives, the loaders find the stand-ins for the client libraries. They stay loaded for as long, too.
class InstalledStandIns {
 public:
  explicit InstalledStandIns(const std::string& subfolder = ".");

 private:
  sim::ScopedVariable searchPath_;
  std::shared_ptr<void> brenta_;
  std::shared_ptr<void> s7online_;
};

}  // namespace tq4::test
