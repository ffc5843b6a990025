#include "platform/tcp_socket.h"

#include "harness/hex.h"
#include "harness/private_network.h"
#include "platform/clock.h"
#include "sim/net/tcp_server.h"

#ifndef _WIN32
#include <pthread.h>

#include <csignal>
#endif

namespace tq4::platform {
namespace {

using namespace std::chrono_literals;
using OpenResult = TcpSocket::OpenResult;

constexpr Ipv4Address kLoopback{127, 0, 0, 1};
constexpr auto kPatience = 20s;

void echo(sim::TcpPeer& peer) {
  for (sim::Buffer input; peer.receive(input); input.clear()) {
    if (!input.empty()) {
      peer.send(input);
    }
  }
}

class TcpSocketTest : public testing::Test {
 protected:
  TcpSocketTest() { startNetwork(); }

  void connect() { ASSERT_EQ(socket.open({}, kLoopback, server.port()), OpenResult::Open); }

  void expectEcho() {
    ASSERT_EQ(socket.send(test::hex("01 02 03"), kPatience).status, IoStatus::Done);
    const IoResult result = socket.receive(buffer, kPatience);
    EXPECT_EQ(result.status, IoStatus::Done);
    EXPECT_THAT(std::span{buffer}.first(result.count), test::IsHex("01 02 03"));
  }

  void expectFullWait(std::chrono::microseconds timeout) {
    const auto start = systemClock().now();
    EXPECT_EQ(socket.receive(buffer, timeout).status, IoStatus::TimedOut);
    EXPECT_GE(systemClock().now() - start, timeout - 1ms);
  }

  sim::TcpServer server{{}, echo};
  TcpSocket socket;
  std::array<std::uint8_t, 16> buffer{};
};

TEST_F(TcpSocketTest, ATimeOutIsWaitedOutAndHarmsNothing) {
  connect();
  for (const auto timeout : {0ms, 3ms, 40ms}) {
    expectFullWait(timeout);
  }
  expectEcho();
}

TEST_F(TcpSocketTest, APeerThatHasGoneIsReportedAndRaisesNoSignal) {
  connect();
  expectEcho();
  server.closeConnections();
  EXPECT_EQ(socket.receive(buffer, kPatience).status, IoStatus::Closed);
  // The first send after the close only provokes the reset.
  const Deadline deadline{kPatience};
  while (socket.send(buffer, kPatience).status == IoStatus::Done) {
    ASSERT_FALSE(deadline.expired());
  }
  EXPECT_EQ(socket.send(buffer, kPatience).status, IoStatus::Failed);
}

TEST_F(TcpSocketTest, ARefusedConnectShowsAtTheFirstSend) {
  // 0.0.0.0 must not reach the server either.
  for (const Ipv4Address& nobody : {Ipv4Address{127, 0, 0, 2}, Ipv4Address{}}) {
    ASSERT_EQ(socket.open({}, nobody, server.port()), OpenResult::Open);
    EXPECT_NE(socket.send(buffer, 100ms).status, IoStatus::Done);
  }
  EXPECT_EQ(server.acceptedConnections(), 0U);
}

TEST_F(TcpSocketTest, AFailedOpenLeavesNoSocket) {
  connect();
  EXPECT_EQ(socket.open({192, 0, 2, 1}, kLoopback, server.port()), OpenResult::BindFailed);
  EXPECT_FALSE(socket.isOpen());
  EXPECT_EQ(socket.send(buffer, kPatience).status, IoStatus::Failed);
  EXPECT_EQ(socket.receive(buffer, kPatience).status, IoStatus::Failed);
}

TEST_F(TcpSocketTest, APeerThatDoesNotReadEndsASendInTime) {
  std::atomic<bool> done{false};
  const sim::TcpServer deaf{{}, [&](sim::TcpPeer&) { done.wait(false); }};
  EXPECT_EQ(socket.open({}, kLoopback, deaf.port()), OpenResult::Open);
  const sim::Buffer megabyte(1 << 20);
  IoResult result{IoStatus::Done};
  for (int round = 0; round < 256 && result.status == IoStatus::Done; ++round) {
    result = socket.send(megabyte, 20ms);
  }
  EXPECT_EQ(result.status, IoStatus::TimedOut);
  EXPECT_LT(result.count, megabyte.size());
  done = true;
  done.notify_all();
}

#ifndef _WIN32
TEST_F(TcpSocketTest, SignalsDoNotCutAWaitShort) {
  connect();
  const auto previous = std::signal(SIGALRM, [](int) {});
  // The server's threads could take the signal as well; aim it at this one.
  std::jthread pest{[victim = ::pthread_self()](const std::stop_token& stop) {
    while (!stop.stop_requested()) {
      ::pthread_kill(victim, SIGALRM);
      std::this_thread::sleep_for(1ms);
    }
  }};
  expectFullWait(40ms);
  pest = {};
  std::signal(SIGALRM, previous);
}

using TcpSocketOnACable = test::PrivateNetworkTest;

TEST_F(TcpSocketOnACable, ASendWaitsForAConnectThatIsStillUnderWay) {
  TcpSocket socket;
  ASSERT_EQ(socket.open({}, {10, 77, 0, 3}, 102), OpenResult::Open);
  const auto start = systemClock().now();
  EXPECT_EQ(socket.send(test::hex("01"), 30ms).status, IoStatus::TimedOut);
  EXPECT_GE(systemClock().now() - start, 30ms);
}
#endif

}  // namespace
}  // namespace tq4::platform
