// What needs no network, or loopback only, and so runs on every system.
#include <gmock/gmock.h>

#include "transport/gateway/network/host.h"

namespace tq4::test {
namespace {

using namespace std::chrono_literals;

struct NetworkExports : testing::Test, NetworkHost {
  int search(int connection, const char* device) {
    return MPI_V2_MAC_ErreichbareTeilnehmer_PN(connection, &node, &count, 1, text(device), bytes, 1);
  }

  MAC_ERREICHBARE_TEILNEHMER_STRUCT node{};
  std::vector<MAC_NETADAPTER_STRUCT> devices{TQ4_MAX_NETWORK_ENTRIES};
  unsigned char bytes[6]{};
  int count = 7;
};

TEST_F(NetworkExports, RawOperationsNeedTheCaptureLibrary) {
  EXPECT_FALSE(MPI_V2_WinPcapSindFunktionenGeladen());
  EXPECT_EQ(search(id, "nowhere"), -1);
  EXPECT_EQ(count, 0);

  ASSERT_TRUE(MPI_V2_WinPcapMitFunktionenLaden());
  EXPECT_TRUE(MPI_V2_WinPcapSindFunktionenGeladen());
  EXPECT_EQ(MPI_V2_MAC_GetNetzwerkAdapter(id, devices.data(), &count), 0);
  EXPECT_EQ(search(id, "nowhere"), -2);
  EXPECT_EQ(MPI_V2_MAC_IPDatenTemporaerSetzen(id, bytes, bytes, bytes, bytes, bytes, 1, text("nowhere")), -1);

  EXPECT_TRUE(MPI_V2_WinPcapDLLFreigeben());
  EXPECT_FALSE(MPI_V2_WinPcapSindFunktionenGeladen());
  EXPECT_EQ(MPI_V2_MAC_GetNetzwerkAdapter(id, devices.data(), &count), -1);
}

TEST_F(NetworkExports, UnknownIdsAndNullPointersFailAndTouchNothing) {
  ASSERT_TRUE(MPI_V2_WinPcapMitFunktionenLaden());
  char* nowhere = nullptr;
  EXPECT_EQ(search(id + 1, "nowhere"), -32768);
  EXPECT_EQ(search(id, nullptr), -1);
  EXPECT_FALSE(MPI_V2_MAC_GetAnzahlNetAdapterMitGueltigerIP(id + 1, &count));
  EXPECT_FALSE(MPI_V2_MAC_GetAnzahlNetAdapterMitGueltigerIP(id, nullptr));
  EXPECT_FALSE(MPI_V2_ZRT_RFC1006_FindIPTeilnehmer(id + 1, text("127.0.0.1"), 1, &nowhere, &count));
  EXPECT_EQ(MPI_V2_PingHost(text("127.0.0.1"), nullptr), -1);
  EXPECT_EQ(count, 7);
}

TEST_F(NetworkExports, PingAsksThreeTimesAndResolvesNoName) {
  char error[33] = "stale";
  EXPECT_EQ(MPI_V2_PingHost(text("localhost"), error), -1);
  EXPECT_STREQ(error, "");

  const int milliseconds = MPI_V2_PingHost(text("127.0.0.1"), error);
  if (error == std::string{"Could not open an ICMP socket"}) {
    GTEST_SKIP() << "This user may not ping";
  }
  EXPECT_GE(milliseconds, 0) << error;
  EXPECT_THAT(clock.sleeps(), testing::ElementsAre(200ms, 200ms));
}

}  // namespace
}  // namespace tq4::test
