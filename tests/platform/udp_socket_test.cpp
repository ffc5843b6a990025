#include "platform/udp_socket.h"

#include "harness/hex.h"
#include "harness/private_network.h"

namespace tq4::platform {
namespace {

using namespace std::chrono_literals;
using OpenResult = UdpSocket::OpenResult;
using test::hex;

constexpr std::uint16_t kPort = 25300;
constexpr auto kPatience = 20s;

// "address: bytes" of the next datagram, of which four bytes fit.
std::string next(UdpSocket& socket, std::chrono::microseconds timeout = kPatience) {
  std::array<std::uint8_t, 4> buffer{};
  const Datagram datagram = socket.receive(buffer, timeout);
  if (datagram.status != IoStatus::Done) {
    return datagram.status == IoStatus::TimedOut ? "nothing" : "failure";
  }
  return test::toHex(datagram.sender) + ": " + test::toHex(std::span{buffer}.first(datagram.count));
}

TEST(UdpSocket, OpensOnlyOnAFreePortOfThisPc) {
  startNetwork();
  UdpSocket first;
  UdpSocket second;
  ASSERT_EQ(first.open({127, 0, 0, 77}, kPort), OpenResult::Open);
  EXPECT_EQ(next(first, 2ms), "nothing");
  EXPECT_EQ(second.open({127, 0, 0, 77}, kPort), OpenResult::BindFailed);
  EXPECT_EQ(second.open({192, 0, 2, 1}, kPort), OpenResult::BindFailed);
  EXPECT_EQ(next(second), "failure");
  first.close();
  EXPECT_EQ(second.open({127, 0, 0, 77}, kPort), OpenResult::Open);
}

#ifndef _WIN32
class UdpBroadcast : public test::PrivateNetworkTest {
 protected:
  void openDevice() {
    atDevices([&] { ASSERT_EQ(device.open({10, 77, 0, 2}, kPort), OpenResult::Open); });
  }

  UdpSocket pc;
  UdpSocket device;
};

TEST_F(UdpBroadcast, PassesBetweenSocketsThatAreBoundToAnAddress) {
  ip("address add 10.77.0.5/24 dev pc0");
  openDevice();
  ASSERT_EQ(pc.open({10, 77, 0, 5}, kPort + 1), OpenResult::Open);
  ASSERT_TRUE(pc.broadcast(hex("01 02 03 04 05"), kPort, kPatience));
  EXPECT_EQ(next(device), "0A 4D 00 05: 01 02 03 04");
  ASSERT_TRUE(device.broadcast({}, kPort + 1, kPatience));
  EXPECT_EQ(next(pc), "0A 4D 00 02: ");
}

TEST_F(UdpBroadcast, NeedsNoDefaultRoute) {
  openDevice();
  ASSERT_EQ(pc.open({}, kPort + 1), OpenResult::Open);
  ASSERT_TRUE(pc.broadcast(hex("01"), kPort, kPatience));
  EXPECT_EQ(next(device), "0A 4D 00 01: 01");
}

TEST_F(UdpBroadcast, KeepsToTheChosenAdapter) {
  ip("link add office0 up type veth peer name office1");
  ip("link set office1 up");
  ip("address add 10.78.0.1/24 dev office0");
  ip("route add default via 10.77.0.2");
  openDevice();
  ASSERT_EQ(pc.open({10, 78, 0, 1}, kPort + 1), OpenResult::Open);
  ASSERT_TRUE(pc.broadcast(hex("01"), kPort, kPatience));
  ASSERT_TRUE(device.broadcast(hex("02"), kPort + 1, kPatience));
  EXPECT_EQ(next(device, 20ms), "nothing");
  EXPECT_EQ(next(pc, 20ms), "nothing");
}
#endif

}  // namespace
}  // namespace tq4::platform
