// Stations at the far end of a cable, reached by real frames through libpcap.
#include <optional>
#include <thread>

#include "harness/hex.h"
#include "harness/private_network.h"
#include "harness/tshark.h"
#include "platform/packet_capture.h"
#include "sim/buffer.h"
#include "transport/gateway/network/host.h"

namespace tq4::test {
namespace {

using namespace std::chrono_literals;
using sim::Buffer;
using sim::Builder;
using testing::ElementsAre;
using Frames = std::vector<Buffer>;

constexpr int kReadTimeout = 300;

const std::string kPc = "02 00 00 00 00 01";
const std::string kFirst = "02 00 00 00 00 10";
const std::string kSecond = "02 00 00 00 00 20";
const std::string kOldIp = "0A 4D 00 10  FF FF FF 00  0A 4D 00 01";
const std::string kNewIp = "0A 4D 00 63  FF FF 00 00  0A 4D 00 FE";
const std::string kSnapHead = "AA AA 03 08 00 06 01 FD";

Buffer dcpBlock(std::uint16_t option, sim::View value) {
  return Builder{}.word(option).word(2 + value.size()).word(0).append(value).padToEven();
}

Buffer dcpFrame(const std::string& from, const std::string& head, sim::View blocks, const std::string& to = kPc) {
  return Builder{}.append(hex(to + from + head + "01000001 0000")).word(blocks.size()).append(blocks).padTo(60);
}

Buffer identityBlocks(const std::string& name, sim::View ip, const std::optional<std::string>& vendor = "S7-1200") {
  return Builder{}
      .append(dcpBlock(0x0205, pattern(26)))
      .append(vendor ? dcpBlock(0x0201, Builder{}.text(*vendor)) : Buffer{})
      .append(dcpBlock(0x0202, hex("'" + name + "'")))
      .append(ip.empty() ? Buffer{} : dcpBlock(0x0102, ip));
}

Buffer dcpIdentity(const std::string& from, const std::string& name, sim::View ip = {}) {
  return dcpFrame(from, "8892 FEFF 0501", identityBlocks(name, ip));
}

Buffer dcpSetResponse(const std::string& from, const std::string& error) {
  return dcpFrame(from, "8892 FEFD 0401", hex("0504 0003 0102" + error + "00"));
}

Buffer snapFrame(const std::string& from, const std::string& content, std::size_t length = 0) {
  const Buffer payload = Builder{}.append(hex(kSnapHead + content)).padTo(length);
  return Builder{}.append(hex(kPc + from)).word(payload.size()).append(payload).padTo(60);
}

Buffer snapIdentity(const std::string& from) { return snapFrame(from, "0600 0800 'CP 343' 0700 'mixer'", 48); }

Buffer snapIp(const std::string& from, sim::View ip) { return snapFrame(from, "04000700100201000000" + toHex(ip)); }

Buffer cut(Buffer frame, std::size_t missing) {
  frame.resize(frame.size() - missing);
  return frame;
}

class RawEthernet : public PrivateNetworkTest, public NetworkHost {
 protected:
  // Answers each frame on the cable with what `respond` makes of it, and repeats `noise` in between.
  void startStations(std::function<Frames(const Buffer&)> respond, Buffer noise = {}) {
    stations_ = {};
    ASSERT_TRUE(MPI_V2_WinPcapMitFunktionenLaden());
    atDevices([&] { ASSERT_EQ(cable_.open(kDeviceAdapter), platform::PacketCapture::OpenResult::Open); });
    stations_ = std::jthread{[this, respond, noise](const std::stop_token& stop) {
      while (!stop.stop_requested()) {
        if (const auto frame = cable_.receive(2ms)) {
          requests_.push_back(sim::copyOf(*frame));
          for (const Buffer& answer : respond(requests_.back())) {
            EXPECT_TRUE(cable_.send(answer));
          }
        } else if (!noise.empty()) {
          EXPECT_TRUE(cable_.send(noise));
        }
      }
    }};
  }

  void answerWith(const Frames& answers) {
    startStations([answers](const Buffer&) { return answers; });
  }

  const Frames& stopStations() {
    stations_ = {};
    return requests_;
  }

  // A line for each node. What the library leaves untouched shows as "?".
  std::vector<std::string> search(decltype(MPI_V2_MAC_ErreichbareTeilnehmer) function, int maximum = 0) {
    std::vector<MAC_ERREICHBARE_TEILNEHMER_STRUCT> nodes(maximum > 0 ? maximum : TQ4_MAX_NETWORK_ENTRIES,
                                                         {"?", "?", "?", "?", "?", {}, 7});
    int count = 99;
    EXPECT_EQ(function(id, nodes.data(), &count, kReadTimeout, text(kPcAdapter), hex(kPc).data(), maximum), 0);
    std::vector<std::string> lines;
    for (const auto& node : std::span{nodes}.first(count)) {
      lines.push_back(toHex(node.mac).substr(15) + (node.isProfinet == 1 ? " PN|" : " SNAP|") + node.stationType + "|" +
                      node.stationName + "|" + node.ipAddress + " " + node.subnetMask + " " + node.gateway);
    }
    return lines;
  }

  int setIp(decltype(MPI_V2_MAC_IPDatenTemporaerSetzen) function, int readTimeout = kReadTimeout) {
    Buffer data = hex(kNewIp);
    return function(id, &data[0], &data[4], &data[8], hex(kFirst).data(), hex(kPc).data(), readTimeout,
                    text(kPcAdapter));
  }

 private:
  platform::PacketCapture cable_;
  Frames requests_;
  std::jthread stations_;
};

TEST_F(RawEthernet, AProfinetDeviceIsFoundAndGivenAnAddress) {
  startStations([address = hex(kOldIp)](const Buffer& request) mutable -> Frames {
    if (sim::wordAt(request, 18) == 0xFEFE) {
      return {dcpIdentity(kFirst, "press-1", address)};
    }
    address = sim::copyOf(sim::slice(request, 36, 12));
    return {dcpSetResponse(kFirst, "00")};
  });
  EXPECT_THAT(search(MPI_V2_MAC_ErreichbareTeilnehmer_PN),
              ElementsAre("10 PN|S7-1200|press-1|10.77.0.16 255.255.255.0 10.77.0.1"));
  EXPECT_EQ(setIp(MPI_V2_MAC_IPDatenTemporaerSetzen_PN), 0);
  EXPECT_THAT(clock.sleeps(), ElementsAre(1s, 1s));
  EXPECT_THAT(search(MPI_V2_MAC_ErreichbareTeilnehmer_PN, 1),
              ElementsAre("10 PN|S7-1200|press-1|10.77.0.99 255.255.0.0 10.77.0.254"));

  const Frames requests = stopStations();
  const auto identify = IsHex("01 0E CF 00 00 00" + kPc + "8100 0000 8892 FEFE 0500 01000001 0100 0004 FFFF 0000");
  const auto set = IsHex(kFirst + kPc + "8100 0000 8892 FEFD 0400 01000001 0000 0012 0102 000E 0001" + kNewIp);
  EXPECT_THAT(requests, ElementsAre(identify, set, identify));
  const Capture capture{requests};
  EXPECT_THAT(capture.complaints(), ElementsAre());
  EXPECT_THAT(
      capture.fields("pn_dcp", {"pn_dcp.service_id", "pn_dcp.suboption_ip_ip", "pn_dcp.suboption_ip_subnetmask"}),
      ElementsAre("5||", "4|10.77.0.99|255.255.0.0", "5||"));
}

TEST_F(RawEthernet, ASnapStationIsFoundAndGivenAnAddress) {
  startStations([address = hex(kOldIp)](const Buffer& request) mutable -> Frames {
    switch (request.at(22)) {
      case 5: return {snapIdentity(kFirst)};
      case 3: return {snapIp(kFirst, address)};
      default: address = sim::copyOf(sim::slice(request, 30, 12)); return {snapFrame(kFirst, "0400")};
    }
  });
  EXPECT_EQ(setIp(MPI_V2_MAC_IPDatenTemporaerSetzen), 0);
  EXPECT_THAT(search(MPI_V2_MAC_ErreichbareTeilnehmer),
              ElementsAre("10 SNAP|CP 343|mixer|10.77.0.99 255.255.0.0 10.77.0.254"));
  EXPECT_THAT(clock.sleeps(), ElementsAre(1s, 1s, 500ms));
  EXPECT_THAT(stopStations(), ElementsAre(IsHex(kFirst + kPc + "001C" + kSnapHead + "04 00 07 00 10 02 01 00" + kNewIp),
                                          IsHex("FF FF FF FF FF FF" + kPc + "000A" + kSnapHead + "05 00"),
                                          IsHex(kFirst + kPc + "000E" + kSnapHead + "03 00 07 00 02 03")));
}

TEST_F(RawEthernet, TheDcpSearchSucceedsAmidForeignTruncatedAndHostileFrames) {
  const Buffer blocks = identityBlocks("tagged", hex(kOldIp));
  answerWith({
      hex(kPc + kFirst + "8892"),
      snapIdentity(kFirst),
      dcpSetResponse(kFirst, "00"),
      dcpFrame(kFirst, "8892 FEFF 0501", blocks, kSecond),
      dcpFrame(kFirst, "8892 FEFF 0501", dcpBlock(0x0202, hex("'too little'"))),
      cut(dcpIdentity(kFirst, "truncated", hex(kOldIp)), 1),
      dcpIdentity(kFirst, "%n%n%n", hex("0A 4D 00 10")),
      dcpIdentity(kFirst, std::string(1000, 'x')),
      dcpFrame(kFirst, "8892 FEFF 0501", Builder{}.append(hex("0202 FFFF 0000 'overlong'")).padTo(48, 'x')),
      dcpFrame(kSecond, "8100 0000 8892 FEFF 0501", blocks),
  });
  EXPECT_THAT(search(MPI_V2_MAC_ErreichbareTeilnehmer_PN),
              ElementsAre("10 PN|S7-1200|%n%n%n|? ? ?", "10 PN|S7-1200|" + std::string(254, 'x') + "|? ? ?",
                          "10 PN|?||? ? ?", "20 PN|S7-1200|tagged|10.77.0.16 255.255.255.0 10.77.0.1"));
}

TEST_F(RawEthernet, AProfinetDeviceThatNamesNoVendorLeavesTheStationType) {
  answerWith({dcpFrame(kFirst, "8892 FEFF 0501", identityBlocks("unnamed-maker", hex(kOldIp), std::nullopt)),
              dcpFrame(kSecond, "8892 FEFF 0501", identityBlocks("empty-maker", hex(kOldIp), ""))});
  EXPECT_THAT(search(MPI_V2_MAC_ErreichbareTeilnehmer_PN),
              ElementsAre("10 PN|?|unnamed-maker|10.77.0.16 255.255.255.0 10.77.0.1",
                          "20 PN||empty-maker|10.77.0.16 255.255.255.0 10.77.0.1"));
}

TEST_F(RawEthernet, TheSnapSearchSucceedsAmidForeignTruncatedAndHostileFrames) {
  startStations([](const Buffer& request) -> Frames {
    if (request.at(22) == 3) {
      return {snapIp(kSecond, hex(kNewIp)), snapIp(kFirst, hex("0A 4D 00 10"))};
    }
    return {dcpIdentity(kFirst, "other family"),
            cut(snapIdentity(kFirst), 1),
            snapFrame(kFirst, "0600 0000", 48),
            snapFrame(kFirst, "0600 FF00 'beyond'", 48),
            snapFrame(kFirst, "0600 0800 '%n%n%n' FF00 '" + std::string(28, 'x') + "'"),
            snapIdentity(kSecond)};
  });
  EXPECT_THAT(search(MPI_V2_MAC_ErreichbareTeilnehmer),
              ElementsAre("10 SNAP|%n%n%n|" + std::string(28, 'x') + "|? ? ?",
                          "20 SNAP|CP 343|mixer|10.77.0.99 255.255.0.0 10.77.0.254"));
}

TEST_F(RawEthernet, ASearchStopsWhenItsListIsFull) {
  answerWith(Frames(TQ4_MAX_NETWORK_ENTRIES + 20, dcpIdentity(kFirst, "one of many")));
  EXPECT_EQ(search(MPI_V2_MAC_ErreichbareTeilnehmer_PN).size(), TQ4_MAX_NETWORK_ENTRIES);
  EXPECT_EQ(search(MPI_V2_MAC_ErreichbareTeilnehmer_PN, 2).size(), 2U);
}

TEST_F(RawEthernet, OnlyTheTargetsConsentCounts) {
  answerWith({dcpSetResponse(kSecond, "00"), snapFrame(kSecond, "0400"), dcpSetResponse(kFirst, "06"),
              dcpFrame(kFirst, "8892 FEFD 0405", hex("0504 0003 0102 00 00")),
              dcpFrame(kFirst, "8892 FEFD 0401", hex("0504 0002 0102"))});
  EXPECT_EQ(setIp(MPI_V2_MAC_IPDatenTemporaerSetzen_PN), -1);
  EXPECT_EQ(setIp(MPI_V2_MAC_IPDatenTemporaerSetzen), -1);
}

TEST_F(RawEthernet, WaitsEndOnANetworkThatNeverFallsSilent) {
  struct HastyClock : FakeClock {
    std::chrono::microseconds now() override {
      advance(500ms);
      return FakeClock::now();
    }
  } hasty;
  startStations([](const Buffer&) { return Frames{}; }, dcpSetResponse(kSecond, "00"));
  const auto start = hasty.now();
  EXPECT_EQ(setIp(MPI_V2_MAC_IPDatenTemporaerSetzen_PN, 60'000), -1);
  EXPECT_THAT(hasty.now() - start, testing::AllOf(testing::Ge(11s), testing::Lt(15s)));
}

TEST_F(RawEthernet, TheCaptureDevicesAreListed) {
  ASSERT_TRUE(MPI_V2_WinPcapMitFunktionenLaden());
  std::vector<MAC_NETADAPTER_STRUCT> devices(TQ4_MAX_NETWORK_ENTRIES, {"stale", "stale"});
  int count = 0;
  ASSERT_EQ(MPI_V2_MAC_GetNetzwerkAdapter(id, devices.data(), &count), 0);
  devices.resize(count);
  EXPECT_THAT(devices, testing::Contains(testing::FieldsAre(testing::StrEq(kPcAdapter), testing::StrEq(""))));
}

}  // namespace
}  // namespace tq4::test
