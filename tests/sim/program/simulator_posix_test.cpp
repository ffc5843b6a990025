// The simulator as a program, started the way the README shows.
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include <gmock/gmock.h>

#include "harness/private_network.h"
#include "harness/temp_folder.h"

namespace tq4::test {
namespace {

// exitCode is -1 when the shell did not exit by itself, a value that no case here expects.
struct Outcome {
  int exitCode;
  std::string errors;
};

// With nothing on standard input, a device that did start serves no longer than it takes to read that.
Outcome run(const std::string& arguments) {
  const TempFolder folder;
  // The arguments stay outside the quotes, so the shell splits them and a case can pass a whole sh
  // -c '...' of its own.
  const std::string command = "'" SIMULATOR "' " + arguments + " </dev/null >/dev/null 2>'" + folder.file("err") + "'";
  const int status = std::system(command.c_str());
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, folder.readText("err")};
}

// Holds a TCP port on every address, which no loopback address can then take.
class Occupant {
 public:
  explicit Occupant(std::uint16_t port) : socket_{::socket(AF_INET, SOCK_STREAM, 0)} {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    address.sin_addr.s_addr = htonl(INADDR_ANY);
    // If socket() failed, bind() fails on the -1 as well, so holds() answers for all three calls.
    holds_ = ::bind(socket_, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 && ::listen(socket_, 1) == 0;
  }
  Occupant(const Occupant&) = delete;
  Occupant& operator=(const Occupant&) = delete;
  ~Occupant() { ::close(socket_); }

  [[nodiscard]] bool holds() const { return holds_; }

 private:
  int socket_;
  bool holds_ = false;
};

// Only in a network of its own may the test hold port 102 without taking it from anyone.
using Simulator = PrivateNetworkTest;

TEST_F(Simulator, ADeviceWhosePortIsTakenEndsItWithOneLineThatSaysWhyAndExitCode1) {
  const std::string inUse = ": Address already in use";
  // The hint belongs to port 102 alone, which is below 1024 and so normally needs privileges to
  // bind. For netlink the line has to end with ":1099: Address already in use".
  const struct {
    const char* transport;
    std::uint16_t port;
    std::string hint;
  } cases[]{
      {"flat", 102, "; run it as the README does: unshare -rn sh -c 'ip link set lo up && " SIMULATOR " flat'"},
      {"netlink", 1099, ""},
      {"netlinkpro", 7777, ""},
  };
  for (const auto& [transport, port, hint] : cases) {
    // The occupant lives for one round of the loop, so its port is free again before the next
    // case.
    const Occupant occupant{port};
    ASSERT_TRUE(occupant.holds()) << port;
    const Outcome outcome = run(transport);
    EXPECT_EQ(outcome.exitCode, 1) << transport;
    EXPECT_THAT(outcome.errors, testing::StartsWith("tq4_simulator: the " + std::string{transport} + " device"));
    EXPECT_THAT(outcome.errors, testing::EndsWith(":" + std::to_string(port) + inUse + hint + "\n"));
    // The two matches above would also accept further lines between the start and the end.
    EXPECT_EQ(std::count(outcome.errors.begin(), outcome.errors.end(), '\n'), 1) << outcome.errors;
  }
  // The last occupant is gone and port 102 is free, so the same command now has to succeed.
  EXPECT_EQ(run("flat").exitCode, 0);
}

TEST(SimulatorMessages, AMistakeOrAProgramThatCannotRunOrFailsIsNamedInALine) {
  // Mistakes on the command line give exit code 2, a program that cannot run or fails gives 1. In
  // the crash case the single quotes keep $$ from the outer shell, so the inner sh sends the
  // signal to itself.
  const struct {
    const char* arguments;
    int exitCode;
    const char* line;
  } cases[]{
      {"--verbose tcp", 2, "unknown option --verbose"},
      {"tcp -v", 2, "unknown option -v"},
      {"nowhere", 2, "unknown transport nowhere"},
      {"tcp /no/such/program", 1, "cannot run /no/such/program: No such file or directory"},
      {"tcp sh -c 'ulimit -c 0; kill -SEGV $$'", 1, "sh crashed: Segmentation fault"},
      {"tcp false", 1, "false ended with exit code 1"},
  };
  for (const auto& [arguments, exitCode, line] : cases) {
    const Outcome outcome = run(arguments);
    EXPECT_EQ(outcome.exitCode, exitCode) << arguments;
    // The newline makes the whole first line count; what follows it is not compared.
    EXPECT_THAT(outcome.errors, testing::StartsWith("tq4_simulator: " + std::string{line} + "\n")) << arguments;
  }
  const Outcome success = run("tcp true");
  EXPECT_EQ(success.exitCode, 0);
  EXPECT_EQ(success.errors, "");
}

TEST(SimulatorUsage, IsTheOneThatTheReadmeGives) {
  const Outcome outcome = run("");
  EXPECT_EQ(outcome.exitCode, 2);
  const std::string usage = outcome.errors.substr(0, outcome.errors.find('\n'));
  // This has to stop the test, because substr(7) below cuts off "usage: " and would throw on a
  // shorter line.
  ASSERT_TRUE(usage.starts_with("usage: ")) << outcome.errors;
  std::stringstream readme;
  // A README that cannot be read leaves the text empty, and the search below then fails the test.
  readme << std::ifstream{README}.rdbuf();
  EXPECT_NE(readme.str().find("`" + usage.substr(7) + "`"), std::string::npos) << usage;
}

}  // namespace
}  // namespace tq4::test
