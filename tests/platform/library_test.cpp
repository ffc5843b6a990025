#include "platform/library.h"

#include <gtest/gtest.h>

#include "harness/temp_folder.h"

namespace tq4::platform {
namespace {

TEST(Library, FindsFunctionsUntilItIsUnloaded) {
  Library library{"loadable.DLL"};
  int (*twice)(int) = nullptr;
  ASSERT_TRUE(library.find("twice", twice));
  EXPECT_EQ(twice(21), 42);
  EXPECT_FALSE(library.find("thrice", twice));
  EXPECT_EQ(twice, nullptr);

  library.unload();
  EXPECT_FALSE(library.isLoaded());
  EXPECT_FALSE(library.find("twice", twice));
}

TEST(Library, IgnoresOneThatIsPlantedInTheCurrentFolder) {
  test::TempFolder folder;
  std::filesystem::copy_file(LOADABLE_FILE, folder.file("planted.dll"));
  std::filesystem::copy_file(LOADABLE_FILE, folder.file("libplanted.so"));
  folder.enter();
  EXPECT_FALSE(Library{"planted.dll"}.isLoaded());
}

}  // namespace
}  // namespace tq4::platform
