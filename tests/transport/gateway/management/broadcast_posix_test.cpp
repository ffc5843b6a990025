// Everything that broadcasts, on a cable that leads nowhere else.
#include <deque>
#include <functional>

#include "harness/private_network.h"
#include "sim/net/broadcast_responder.h"
#include "transport/gateway/management/host.h"
#include "transport/gateway/management/netlink_pro_management.h"

namespace tq4::test {
namespace {

using namespace std::chrono_literals;
using sim::Buffer;
using sim::Builder;
using sim::Datagram;
using sim::View;
using testing::ElementsAre;
using testing::IsEmpty;

constexpr int kPatient = 10'000'000;
constexpr const char* kNeighbour = "10.77.0.3";

// Moves on with each look at it, so that a wait amid chatter ends after some datagrams instead of some seconds.
struct HastyClock : FakeClock {
  std::chrono::microseconds now() override { return elapsed += 50ms; }

  std::chrono::microseconds elapsed{0};
};

Buffer cut(Buffer bytes, std::size_t size) {
  bytes.resize(size);
  return bytes;
}

Buffer with(Buffer bytes, std::size_t offset, std::uint8_t value) {
  bytes.at(offset) = value;
  return bytes;
}

template <unsigned short kind, std::uint16_t port, std::uint16_t replyPort>
struct Cable : PrivateNetworkTest, ManagementHost<kind> {
  void SetUp() override {
    PrivateNetworkTest::SetUp();
    if (!IsSkipped() && !HasFatalFailure()) {
      atDevices([] { ip(std::string{"address add "} + kNeighbour + "/24 dev " + kDeviceAdapter); });
    }
  }

  void listen(const sim::BroadcastResponder::Answer& answer, const Buffer& chatter = {}) {
    devices.reset();
    atDevices([&] { devices.emplace(port, replyPort, answer, Datagram{kNeighbour, chatter}); });
  }

  void replyWith(const std::vector<Datagram>& replies, const Buffer& chatter = {}) {
    listen([replies](View) { return replies; }, chatter);
  }

  HastyClock clock;
  std::optional<sim::BroadcastResponder> devices;
};

struct NetLinkCable : Cable<TQ4_NETLINK, 25383, 25384> {
  ~NetLinkCable() override { devices.reset(); }

  std::vector<Datagram> answersTo(View request) {
    std::vector<Datagram> answers;
    for (sim::NetLinkNode& node : nodes) {
      answers.push_back({kDeviceAddress, node.answer(request)});
    }
    return answers;
  }

  void plugIn(const Buffer& chatter = {}) {
    listen([this](View request) { return answersTo(request); }, chatter);
  }

  // One line for each gateway. The buffers are exactly as large as the header demands.
  std::vector<std::string> find(bool nl50) {
    std::deque<std::vector<char>> texts;
    std::deque<Buffer> bytes;
    std::vector<char*> ips;
    std::vector<char*> names;
    std::vector<unsigned char*> extras;
    std::vector<TQ4_ULONG> ids(TQ4_NETLINK_MOST_GATEWAYS);
    while (ips.size() < ids.size()) {
      ips.push_back(texts.emplace_back(16).data());
      names.push_back(texts.emplace_back(8).data());
      extras.push_back(bytes.emplace_back(4).data());
    }
    int count = -1;
    EXPECT_EQ(nl50 ? MPI_V2_NetLink_FindNetLink_NL50(id, ips.data(), ids.data(), names.data(), extras.data(), &count,
                                                     kPatient, 0)
                   : MPI_V2_NetLink_FindNetLink(id, ips.data(), ids.data(), names.data(), &count, kPatient, 0),
              0U);
    std::vector<std::string> lines;
    for (std::size_t i = 0; std::cmp_less(i, count); ++i) {
      lines.push_back(std::string{names[i]} + " " + std::to_string(ids[i]) + " " + ips[i] +
                      (nl50 ? " " + toHex(bytes[i]) : ""));
    }
    return lines;
  }

  TQ4_ULONG setIp(const char* address, int timeout = kPatient) {
    return MPI_V2_NetLink_SetIPAdresseImRAM(id, text(address), 0x01020304, kPatient, timeout);
  }

  static Buffer replyOf(const std::string& name, std::uint32_t deviceId) {
    return sim::NetLinkNode{name, deviceId, {1, 2, 3, 4}}.answer(Buffer(114));
  }

  // A request whose last bytes are zero.
  static Buffer record(const char* start, std::size_t size) { return cut(hex(start), size); }

  std::vector<sim::NetLinkNode> nodes{{"NL-MPI", 0x01020304, {0, 0, 0, 0}},
                                      {"%n%n%n", 5, {10, 77, 0, 5}},
                                      {std::string(64, 'N'), 6, {10, 77, 0, 6}},
                                      {"NL50MPI", 7, {10, 77, 0, 7}, {0xA, 0xB, 0xC, 0xD}},
                                      {"NL-MPI2", 8, {10, 77, 0, 8}},
                                      {"NL-MPI", 0xFFFFFFFF, {255, 255, 255, 255}}};
};

TEST_F(NetLinkCable, SearchesListTheirFamiliesAmidForeignAndTruncatedRecords) {
  plugIn(cut(replyOf("NL-MPI", 9), 113));
  EXPECT_THAT(find(false), ElementsAre("NL-MPI 16909060 0.0.0.0", "NL-MPI 4294967295 255.255.255.255"));
  EXPECT_GE(clock.elapsed, 3s);

  ASSERT_TRUE(MPI_V2_SetIPAdresseNetzwerkkartePC(id, text(kPcAddress)));
  EXPECT_THAT(find(true),
              ElementsAre("NL-MPI 16909060 0.0.0.0 00 00 00 06", "NL50MPI 7 10.77.0.7 0A 0B 0C 0D", testing::_));
  EXPECT_THAT(devices->requests(),
              ElementsAre(record("'HINI' 0000 03E8 00000001 00000027 00000022 00000000 00000000 00006328"
                                 "00000000 000000000000 00000000 00000006",
                                 114),
                          record("'HINI' 0000 03E8 00000001 00000001 00000060 00000000 0A4D0001 00006328"
                                 "00000000 000000000000 00000000 00000006",
                                 118)));
}

TEST_F(NetLinkCable, AFloodOfRepliesStopsAtTheEndOfTheArrays) {
  replyWith({}, replyOf("NL-MPI", 9));
  EXPECT_EQ(std::ssize(find(true)), TQ4_NETLINK_MOST_GATEWAYS);
}

TEST_F(NetLinkCable, OnlyTheNamedGatewayGetsTheNewAddress) {
  plugIn();
  EXPECT_EQ(setIp("10.077.0.010"), 0U);
  ASSERT_TRUE(MPI_V2_SetIPAdresseNetzwerkkartePC(id, text(kPcAddress)));
  unsigned char extra[]{0xA, 0xB, 0xC, 0xD};
  EXPECT_EQ(
      MPI_V2_NetLink_SetIPAdresseImRAM_NL50(id, text("10.77.0.11"), 7, text("NL50MPI"), extra, kPatient, kPatient), 0U);
  EXPECT_THAT(devices->requests(),
              ElementsAre(record("'HINI' 0000 03E8 00000003 00004823 00000037 00000000 00000000 00006328"
                                 "0A4D000A 0002A20C0019 01020304 00000006 'NL-MPI'",
                                 114),
                          record("'HINI' 0000 03E8 00000003 00000001 00000037 00000000 0A4D0001 00006328"
                                 "0A4D000B 0002A20C0019 00000007 0A0B0C0D 'NL50MPI'",
                                 118)));
  EXPECT_THAT(nodes[0].address, ElementsAre(10, 77, 0, 10));
  EXPECT_THAT(nodes[3].address, ElementsAre(10, 77, 0, 11));
}

TEST_F(NetLinkCable, SearchesAndNewAddressesTakeNoRoute) {
  // The default route leads away from the gateways, through a cable to a router that is not there.
  ip("link add far0 type veth peer name far1");
  ip("address add 10.88.0.1/24 dev far0");
  ip("link set far0 up");
  ip("link set far1 up");
  ip("route add default via 10.88.0.254 dev far0");
  plugIn();
  EXPECT_THAT(find(false), ElementsAre("NL-MPI 16909060 0.0.0.0", "NL-MPI 4294967295 255.255.255.255"));
  EXPECT_EQ(setIp("10.77.0.10", 1'000'000), 0U);
}

TEST_F(NetLinkCable, ANewAddressCountsOnlyWhenTheRightGatewayConfirmsIt) {
  const Buffer good = replyOf("NL-MPI", 0x01020304);
  const std::tuple<Buffer, const char*, TQ4_ULONG> cases[]{{replyOf("NL-MPI", 0), "10.77.0.9", 0},
                                                           {replyOf("NL-MPI", 5), "10.77.0.9", 543},
                                                           {replyOf("NL50MPI", 0), "10.77.0.9", 543},
                                                           {with(good, 22, 1), "10.77.0.9", 545},
                                                           {with(good, 22, 1), "0.0.0.0", 0},
                                                           {cut(good, 57), "10.77.0.9", 540},
                                                           {good, "10.77.0.256", 510}};
  for (const auto& [reply, address, result] : cases) {
    replyWith({{kDeviceAddress, reply}});
    EXPECT_EQ(setIp(address), result) << toHex(reply);
  }
  EXPECT_THAT(devices->requests(), IsEmpty());
  replyWith({});
  EXPECT_EQ(setIp("10.77.0.9", 1000), 540U);
}

TEST_F(NetLinkCable, NeedsItsKindOfConnectionACardAndItsPort) {
  int count = 7;
  NETLINKPRO_TCP_PARAMETER_STRUCT* none = nullptr;
  EXPECT_EQ(MPI_V2_NetLinkPro_FindNetLink(id, &none, &count, 0, kPatient, 0), 541);
  EXPECT_EQ(count, 0);
  const ManagementHost<TQ4_NETLINK_PRO> other;
  EXPECT_EQ(MPI_V2_NetLink_SetIPAdresseImRAM(other.id, text("10.77.0.9"), 1, kPatient, kPatient), 541U);
  {
    const sim::BroadcastResponder occupant{25384, 0, {}, {}};
    EXPECT_EQ(setIp("10.77.0.9"), 528U);
  }
  ASSERT_TRUE(MPI_V2_SetIPAdresseNetzwerkkartePC(id, text("10.77.0.99")));
  EXPECT_EQ(setIp("10.77.0.9"), 528U);
}

struct ProCable : Cable<TQ4_NETLINK_PRO, 25343, 25342> {
  ~ProCable() override { devices.reset(); }

  void plugIn(const Buffer& chatter = {}) {
    listen(
        [this](View request) {
          return std::vector<Datagram>{{kNeighbour, neighbour.answer(request)},
                                       {kDeviceAddress, gateway.answer(request)}};
        },
        chatter);
  }

  static Buffer parameters(std::uint8_t command, std::uint8_t number) {
    return Builder{}.bytes({0x00, 0x52, 0x13, command, 0x20}).append(sim::NetLinkProSettings::sampleBlock(number));
  }

  int find(int capacity) {
    NETLINKPRO_TCP_PARAMETER_STRUCT* pointers[]{&records[0], &records[1]};
    return MPI_V2_NetLinkPro_FindNetLink(id, pointers, &count, capacity, kPatient, 0);
  }

  int setPassword(const char* oldPassword, const char* address = kDeviceAddress) {
    return MPI_V2_NetLinkPro_NetLinkPasswortSetzen_UDP(id, text(address), text(oldPassword), text("a long password"),
                                                       false);
  }

  sim::NetLinkProSettings gateway;
  sim::NetLinkProSettings neighbour{.block = sim::NetLinkProSettings::sampleBlock(3)};
  NETLINKPRO_TCP_PARAMETER_STRUCT records[2]{};
  int count = -1;
};

TEST_F(ProCable, GatewaysAreFoundAndOneIsChanged) {
  plugIn(parameters('B', 9));
  ASSERT_EQ(find(2), 0);
  EXPECT_GE(clock.elapsed, 4s);
  ASSERT_EQ(count, 2);
  EXPECT_THAT(records[1].ipAddress, ElementsAre(10, 77, 0, 2));
  EXPECT_STREQ(records[1].text3, "%n%n%n");
  EXPECT_THAT(devices->requests(), ElementsAre(IsHex("00 03 13 41 02")));

  plugIn(parameters('B', 9));
  records[1].ipAddress[3] = 44;
  EXPECT_EQ(MPI_V2_NetLinkPro_NetLinkParametrieren_UDP(id, &records[1], kPatient, 0), 0);
  EXPECT_EQ(gateway.block, with(sim::NetLinkProSettings::sampleBlock(2), 7, 44));
  EXPECT_EQ(neighbour.block, sim::NetLinkProSettings::sampleBlock(3));

  EXPECT_EQ(find(1), 617);
  EXPECT_EQ(count, 1);
}

// A gateway that answers "here are my parameters" and then does not hold them to their last field is not passed over.
TEST_F(ProCable, APositiveReplyTooShortToReadEndsTheSearch) {
  const Buffer good = parameters('A', 3);
  // Version 1 ends after the third text.
  const Buffer version1 = with(with(parameters('A', 2), 1, 64), 6, 1);
  const std::tuple<Buffer, int, int, int> cases[]{{cut(parameters('A', 2), 5), 2, 544, 1},
                                                  {cut(parameters('A', 2), 30), 2, 544, 1},
                                                  {cut(parameters('A', 2), 60), 2, 544, 1},
                                                  {cut(parameters('A', 2), 83), 2, 544, 1},
                                                  {cut(version1, 65), 2, 544, 1},
                                                  {parameters('A', 2), 2, 0, 2},
                                                  {cut(version1, 66), 2, 0, 2},
                                                  {cut(parameters('A', 2), 5), 1, 617, 1}};
  for (const auto& [reply, capacity, result, found] : cases) {
    replyWith({{kNeighbour, good}, {kDeviceAddress, reply}}, hex("00 04 13 41 40 F2"));
    EXPECT_EQ(find(capacity), result) << toHex(reply);
    EXPECT_EQ(count, found) << toHex(reply);
    EXPECT_THAT(records[0].ipAddress, ElementsAre(10, 77, 0, 3));
  }
  // The version-1 reply is the last one counted.
  EXPECT_EQ(records[1].version, 1);
  EXPECT_STREQ(records[1].text3, "%n%n%n");
}

TEST_F(ProCable, NewParametersCountOnlyWhenTheNamedGatewayConfirmsThem) {
  NETLINKPRO_TCP_PARAMETER_STRUCT record{.mac = {0x00, 0x06, 0x71, 0x19, 0x00, 2}};
  const std::pair<Buffer, int> cases[]{{parameters('B', 2), 0},
                                       {{}, 616},
                                       {hex("00 04 13 42 40 F3"), 610},
                                       {cut(parameters('B', 2), 83), 544},
                                       {hex("00 03"), 544}};
  for (const auto& [reply, result] : cases) {
    replyWith({{kNeighbour, parameters('B', 3)}, {kDeviceAddress, reply}}, parameters('B', 3));
    EXPECT_EQ(MPI_V2_NetLinkPro_NetLinkParametrieren_UDP(id, &record, kPatient, 0), result) << toHex(reply);
  }
}

TEST_F(ProCable, APasswordIsSetOnTheNamedGatewayOnly) {
  plugIn();
  EXPECT_EQ(setPassword("sesame", "255.255.255.255"), 544);
  EXPECT_EQ(setPassword("guess"), 609);
  EXPECT_EQ(setPassword("sesame", "010.077.000.002"), 0);
  EXPECT_THAT(devices->requests(),
              ElementsAre(testing::_, IsHex("00 19 13 43 02 0A4D0002 'sesame' 000000 'a long p' 00")));
  EXPECT_EQ(gateway.password, "a long p");
  EXPECT_EQ(neighbour.password, "sesame");
}

// Over UDP the gateway says yes with its positive head alone: a byte behind the head is no refusal, whatever it holds.
TEST_F(ProCable, APositivePasswordReplySucceedsWhateverFollowsItsHead) {
  const Buffer done = hex("00 04 13 43 20 00");
  const std::pair<const char*, int> cases[]{
      {"00 04 13 43 20 00", 0},
      {"00 04 13 43 20 F4", 0},
      {"00 04 13 43 20 F2", 0},
      {"00 05 13 43 20 F4 00", 0},
      {"00 04 13 43 20 F4 F2", 0},
      {"00 03 13 43 20", 0},
      {"00 05 13 43 20 F4", 544},
      {"00 04 13 43 20", 544},
      {"00 03 13 43 40 F4", 544},
      {"00 04 13 43 40 F4", 609},
      {"00 04 13 43 40 F2", 611},
      {"00 04 13 41 20 00", 606},
      {"", 616},
  };
  for (const auto& [reply, result] : cases) {
    replyWith({{kNeighbour, done}, {kDeviceAddress, hex(reply)}}, done);
    EXPECT_EQ(setPassword("sesame"), result) << reply;
  }
}

// A datagram may hold more than its reply: the reply ends where its length word says. One that announces more than
// the datagram holds, or too little to hold what it must say, is unusable.
TEST_F(ProCable, AReplyIsReadOnlyAsFarAsItsLengthWordAnnounces) {
  NETLINKPRO_TCP_PARAMETER_STRUCT record{.mac = {0x00, 0x06, 0x71, 0x19, 0x00, 2}};
  const std::function<int()> find = [this] { return this->find(2); };
  const std::function<int()> write = [&] {
    return MPI_V2_NetLinkPro_NetLinkParametrieren_UDP(id, &record, kPatient, 0);
  };
  const std::function<int()> setPassword = [this] { return this->setPassword("sesame"); };
  const auto announcing = [](Buffer reply, std::size_t length) {
    sim::setWord(reply, 0, length);
    return reply;
  };
  const auto trailed = [](const Buffer& reply) { return Buffer{Builder{}.append(reply).bytes({0xF2, 0xF2, 0xF2})}; };
  // What a reply of block version 2 announces: a version-3 block so announced lacks its quadruples.
  constexpr std::size_t kVersion2 = 3 + 67;
  const std::tuple<std::function<int()>, Buffer, Buffer, int> cases[]{
      {find, parameters('A', 3), trailed(parameters('A', 2)), 0},
      {find, parameters('A', 3), announcing(parameters('A', 2), 3), 544},
      {find, parameters('A', 3), announcing(parameters('A', 2), kVersion2), 544},
      {find, parameters('A', 3), announcing(with(parameters('A', 2), 6, 2), kVersion2), 0},
      {write, parameters('B', 3), trailed(parameters('B', 2)), 0},
      {write, parameters('B', 3), announcing(parameters('B', 2), 3), 544},
      {write, parameters('B', 3), announcing(parameters('B', 2), kVersion2), 544},
      {write, parameters('B', 3), hex("00 04 13 42 40 F3 F4"), 610},
      {write, parameters('B', 3), hex("00 03 13 42 40 F3"), 544},
      {write, parameters('B', 3), hex("00 05 13 42 40 F3"), 544},
      {setPassword, hex("00 04 13 43 20 00"), hex("00 04 13 43 20 F2 00"), 0},
      {setPassword, hex("00 04 13 43 20 00"), hex("00 03 13 43 20 F2"), 0},
      {setPassword, hex("00 04 13 43 20 00"), hex("00 05 13 43 20 00"), 544},
  };
  for (const auto& [service, neighbours, reply, result] : cases) {
    replyWith({{kNeighbour, neighbours}, {kDeviceAddress, reply}}, hex("00 04 13 41 40 F2"));
    EXPECT_EQ(service(), result) << toHex(reply);
  }
}

TEST_F(ProCable, TheDefaultPasswordIsTheOneOfTheBuild) {
  gateway.password = management::netLinkProDefaultPassword().substr(0, 8);
  const bool given = !gateway.password.empty();
  plugIn();
  EXPECT_EQ(MPI_V2_NetLinkPro_NetLinkPasswortSetzen_UDP(id, text(kDeviceAddress), nullptr, text("new"), true),
            given ? 0 : 609);
  // Its reply shows that the devices have seen all that came before.
  EXPECT_EQ(setPassword("guess"), 609);
  EXPECT_EQ(devices->requests().size(), given ? 2U : 1U);
}

}  // namespace
}  // namespace tq4::test
