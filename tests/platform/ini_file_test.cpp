// Under Wine the same cases run against the private-profile functions, which keeps the two implementations alike.
#include "platform/ini_file.h"

#include <gtest/gtest.h>

#include "harness/temp_folder.h"

namespace tq4::platform {
namespace {

constexpr std::string_view kContent =
    "[First]\r\n"
    "; Hidden=1\r\n"
    "Shared=first\r\n"
    "[ Second ]\r\n"
    "  shared = a = b ; c  \r\n"
    "Quoted=\" padded \"\r\n"
    "Twice=1\r\n"
    "Twice=2\r\n"
    "Last=unterminated";

TEST(IniFile, ReadsLikeWindows) {
  const test::TempFolder folder;
  const std::string file = folder.writeText("a.ini", kContent);
  EXPECT_EQ(readIniValue(file, "FIRST", "sHARED"), "first");
  EXPECT_EQ(readIniValue(file, "Second", "Shared"), "a = b ; c");
  EXPECT_EQ(readIniValue(file, "Second", "Quoted"), " padded ");
  EXPECT_EQ(readIniValue(file, "Second", "Twice"), "1");
  EXPECT_EQ(readIniValue(file, "Second", "Last"), "unterminated");
  EXPECT_EQ(readIniValue(file, "First", "Hidden"), "");
  EXPECT_EQ(readIniValue(file, "First", "Quoted"), "");
  EXPECT_EQ(readIniValue(file, "Third", "Shared"), "");
  EXPECT_EQ(readIniValue(folder.file("missing.ini"), "First", "Shared"), "");
}

TEST(IniFile, WritingKeepsEverythingElse) {
  const test::TempFolder folder;
  const std::string file = folder.writeText("a.ini", "[A]\r\n; note\r\nKey=1\r\n[B]\r\nKey=2\r\nEnd=3");
  EXPECT_TRUE(writeIniValue(file, "b", "KEY", "changed"));
  EXPECT_TRUE(writeIniValue(file, "A", "New", ""));
  EXPECT_TRUE(writeIniValue(file, "C", "Key", "4"));
  EXPECT_EQ(folder.readText("a.ini"),
            "[A]\r\n; note\r\nKey=1\r\nNew=\r\n[B]\r\nKey=changed\r\nEnd=3\r\n[C]\r\nKey=4\r\n");
}

TEST(IniFile, WritingCreatesTheFileButNotItsFolder) {
  const test::TempFolder folder;
  EXPECT_TRUE(writeIniValue(folder.file("new.ini"), "A", "Key", "1"));
  EXPECT_EQ(folder.readText("new.ini"), "[A]\r\nKey=1\r\n");
  EXPECT_FALSE(writeIniValue(folder.file("missing/new.ini"), "A", "Key", "1"));
  EXPECT_FALSE(writeIniValue("", "A", "Key", "1"));
}

}  // namespace
}  // namespace tq4::platform
