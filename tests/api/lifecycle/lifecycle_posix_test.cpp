// What the library does when its host ends.
#include <gtest/gtest.h>

#include <cstdlib>

#include "harness/temp_folder.h"
#include "sim/hosted/environment.h"

namespace tq4::test {
namespace {

// The capture library is freed after the Brenta library and before the connections end.
TEST(ShutDown, FreesTheCaptureLibraryInItsPlace) {
  const sim::ScopedVariable standIns = sim::searchFirstIn(STAND_IN_FOLDER);
  const sim::ScopedVariable capture = sim::searchFirstIn(CAPTURE_FOLDER);
  const TempFolder folder;
  const std::string command = "cd '" + folder.path().string() + "' && '" LIFECYCLE_HOST "' 2>out";

  EXPECT_EQ(std::system(command.c_str()), 0);
  EXPECT_EQ(folder.readText("out"), "ready\ncapture library freed; Brenta library freed; trace file open\n");
  EXPECT_NE(folder.readText("TRACE_S7_0.TXT").find("Ende der Protokollierung"), std::string::npos);
}

}  // namespace
}  // namespace tq4::test
