// The example in C, as a program of its own with the shared library.
#include <cstdlib>

#include "harness/hex.h"
#include "harness/private_network.h"
#include "harness/temp_folder.h"
#include "sim/iso/iso_server.h"

namespace tq4::test {
namespace {

// The flat openers know no port but 102, on which anyone may listen in a network of their own.
using FlatSession = PrivateNetworkTest;

TEST_F(FlatSession, CountsUpAndDescribesTheCpuOrSaysWhyNot) {
  sim::Cpu cpu;
  const sim::IsoServer server{cpu, sim::Endpoint{"127.0.0.1", 102}};
  const TempFolder folder;
  const std::string command = "'" FLAT_SESSION "' " + server.address() + " >'" + folder.file("out") + "' 2>&1";

  EXPECT_NE(std::system(command.c_str()), 0);
  EXPECT_EQ(folder.readText("out"), "Error 708: One or more operands could not be read!\n");

  cpu.putDb(1, hex("00FF 1234"));
  EXPECT_EQ(std::system(command.c_str()), 0);
  EXPECT_EQ(folder.readText("out"),
            "DB1.DBW0 becomes 256\nTQ4 315-0SIM0-0AB0   is in RUN at 2024-02-29-13:37:42.123; data blocks: 1\n");
  EXPECT_THAT(cpu.read({sim::Area::Db, 0, 1}, 4), IsHex("0100 1234"));
  EXPECT_THAT(cpu.violations(), testing::IsEmpty());
}

}  // namespace
}  // namespace tq4::test
