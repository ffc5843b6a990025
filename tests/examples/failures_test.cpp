// The example hosts, given what a new user may give them, say in one line why they fail.
#include <cstdlib>
#include <string>

#include <gtest/gtest.h>

#include "harness/temp_folder.h"

namespace tq4::test {
namespace {

TEST(ExampleHosts, SayWhyTheyFail) {
  const TempFolder folder;
  const std::string missing = folder.file("missing.gsd");
  std::string lines;
  for (int line = 0; line <= 12000; ++line) {
    lines += "A = 1\n";
  }
  const std::string tooLong = folder.writeText("long.gsd", lines);
  const std::string noIdent = folder.writeText("no_ident.gsd", "Model_Name = \"X\"\n");
  const struct {
    const char* program;
    std::string arguments;
    std::string line;
  } cases[] = {
      {READ_WRITE, "tcp 127.0.0.1 port", "PORT is no number from 1 to 65535: port (tcp 127.0.0.1 port)"},
      {READ_WRITE, "serial 0 38400", "COM-NUMBER is no number from 1 to 49: 0 (serial 0 38400)"},
      {READ_WRITE, "tcp 300.1.1.1 102",
       "Opening failed with error 510: An argument of the call is invalid. (tcp 300.1.1.1 102)"},
      {GSD_HOST, missing, "Cannot load " + missing + ": No such file or directory"},
      {GSD_HOST, folder.path().string(), "Cannot load " + folder.path().string() + ": Is a directory"},
      {GSD_HOST, tooLong, "Cannot load " + tooLong + ": it needs more than 12000 stored lines"},
      {GSD_HOST, noIdent, "Cannot read the ident number (Ident_Number): error -1"},
  };
  for (const auto& [program, arguments, line] : cases) {
    const std::string command = std::string{"'"} + program + "' " + arguments + " >'" + folder.file("out") + "' 2>&1";
    EXPECT_NE(std::system(command.c_str()), 0) << arguments;
    EXPECT_EQ(folder.readText("out"), line + "\n") << arguments;
  }
}

}  // namespace
}  // namespace tq4::test
