// Adapters and ping against the kernel of a second network namespace.
#include <gmock/gmock.h>

#include <fstream>

#include "harness/hex.h"
#include "harness/private_network.h"
#include "transport/gateway/network/host.h"
#include "transport/gateway/network/ping.h"

namespace tq4::test {
namespace {

using namespace std::chrono_literals;
using testing::ElementsAre;

struct IpNetwork : PrivateNetworkTest, NetworkHost {
  std::vector<std::string> find(const char* firstAddress, int count) {
    char buffers[4][16]{};
    char* addresses[] = {buffers[0], buffers[1], buffers[2], buffers[3]};
    int found = -1;
    EXPECT_TRUE(MPI_V2_ZRT_RFC1006_FindIPTeilnehmer(id, text(firstAddress), count, addresses, &found));
    return {addresses, addresses + found};
  }
};

TEST_F(IpNetwork, AdaptersAreListedWithAllTheirAddresses) {
  ip("address add 10.78.0.1/24 dev pc0 label pc0:1");
  ip("link add bare0 type veth peer name bare1");
  MPI_DLL_NETZWERK_ADAPTER_STRUCT records[32]{};
  std::vector<MPI_DLL_NETZWERK_ADAPTER_STRUCT*> pointers(std::size(records) + 1);
  std::transform(records, std::end(records), pointers.begin(), [](auto& record) { return &record; });
  int count = 0;
  ASSERT_TRUE(MPI_V2_MAC_GetNetAdapterImPC(id, pointers.data(), &count));
  std::vector<std::string> listed;
  for (const auto& record : std::span{records}.first(count)) {
    listed.push_back(std::string{record.name} + " " + record.ipAddress);
  }
  EXPECT_THAT(listed, testing::IsSupersetOf({"pc0 10.77.0.1", "pc0 10.78.0.1", "bare0 0.0.0.0", "bare1 0.0.0.0"}));
  EXPECT_THAT(listed, testing::Not(testing::Contains("lo 127.0.0.1")));

  auto& [name, description, address] = records[0];
  EXPECT_TRUE(MPI_V2_MAC_GetAnzahlNetAdapterMitGueltigerIP(id, &count));
  EXPECT_EQ(count, 2);
  EXPECT_TRUE(MPI_V2_MAC_GetErstenNetAdapterImPCMitGueltigerIP(id, name, description, address));
  EXPECT_STREQ(address, kPcAddress);
  EXPECT_TRUE(MPI_V2_MAC_GetIPAdresseVonNetAdapter(id, text("bare0"), address));
  EXPECT_STREQ(address, "0.0.0.0");
  EXPECT_TRUE(MPI_V2_MAC_GetNetAdapterBeschreibungZuName(id, text("bare0"), description));
  EXPECT_STREQ(description, "bare0");
  EXPECT_TRUE(MPI_V2_MAC_IstNetAdapterImPCVorhandenUndMitIPGueltig(id, name, text("10.78.0.1")));
  EXPECT_FALSE(MPI_V2_MAC_IstNetAdapterImPCVorhandenUndMitIPGueltig(id, text("bare0"), text("10.78.0.1")));

  std::array<unsigned char, 6> mac{};
  EXPECT_TRUE(MPI_V2_MAC_GetMacAdresseVonNetAdapter(id, text(""), name, mac.data()));
  EXPECT_FALSE(MPI_V2_MAC_GetMacAdresseVonNetAdapter(id, text(""), text("pc1"), mac.data()));
  EXPECT_THAT(mac, IsHex("02 00 00 00 00 01"));
}

TEST_F(IpNetwork, NodesAreFoundThroughRawAndThroughPingSockets) {
  atDevices([] { ip("address add 10.77.0.10/24 dev device0"); });
  for (const bool pingSockets : {false, true}) {
    if (pingSockets) {
      std::ofstream{"/proc/sys/net/ipv4/ping_group_range"} << "0 0";
    }
    char error[33]{};
    EXPECT_GE(MPI_V2_PingHost(text(kDeviceAddress), error), 0);
    EXPECT_EQ(MPI_V2_PingHost(text("10.99.0.1"), error), -1);
    EXPECT_THAT(find("10.77.0.009", 3), ElementsAre("10.77.0.10"));
  }
}

TEST_F(IpNetwork, APingPausesAfterItsFirstTwoReplies) {
  const std::pair<int, std::vector<std::chrono::microseconds>> cases[]{
      {0, {}}, {1, {200ms}}, {2, {200ms, 200ms}}, {3, {200ms, 200ms}}, {4, {200ms, 200ms}}};
  for (const auto& [tries, pauses] : cases) {
    clock.clearSleeps();
    EXPECT_EQ(network::Netz_PingHost(kDeviceAddress, 5s, tries).meanMilliseconds >= 0, tries > 0);
    EXPECT_EQ(clock.sleeps(), pauses) << tries << " tries";
  }
  clock.clearSleeps();
  EXPECT_EQ(network::Netz_PingHost("10.99.0.1", 5s, 3).meanMilliseconds, -1);
  EXPECT_THAT(find("10.77.0.1", 3), ElementsAre("10.77.0.1", "10.77.0.2"));
  EXPECT_THAT(clock.sleeps(), ElementsAre(200ms, 200ms));
}

TEST_F(IpNetwork, TheSearchEndsWithTheLastOctet) {
  EXPECT_THAT(find("127.0.0.254", 1000), ElementsAre("127.0.0.254", "127.0.0.255"));
  EXPECT_THAT(find("127.0.0.1", 2), ElementsAre("127.0.0.1", "127.0.0.2"));
  EXPECT_THAT(find("127.0.0.1", -1), ElementsAre());
}

TEST_F(IpNetwork, ItsOwnRequestIsNoReply) {
  std::ofstream{"/proc/sys/net/ipv4/icmp_echo_ignore_all"} << 1;
  EXPECT_THAT(find("127.0.0.1", 1), ElementsAre());
}

}  // namespace
}  // namespace tq4::test
