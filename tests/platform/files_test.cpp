#include "platform/files.h"

#include <gtest/gtest.h>

namespace tq4::platform {
namespace {

#ifdef _WIN32
TEST(HostPath, IsInTheAnsiCodePage) { EXPECT_EQ(hostPath("C:\\Gr\xF6\xDF.gsd").wstring(), L"C:\\Gr\u00F6\u00DF.gsd"); }
#else
TEST(HostPath, DriveCIsTheCurrentFolder) {
  EXPECT_EQ(hostPath("C:\\TRACE_S7_0.TXT"), "./TRACE_S7_0.TXT");
  EXPECT_EQ(hostPath("c:plant\\a.ini"), "./plant/a.ini");
  EXPECT_EQ(hostPath("/srv/C:\\a.ini"), "/srv/C:\\a.ini");
}
#endif

}  // namespace
}  // namespace tq4::platform
