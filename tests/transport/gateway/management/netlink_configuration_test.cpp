#include <cstring>

#include "harness/temp_folder.h"
#include "transport/gateway/management/host.h"

namespace tq4::test {
namespace {

using sim::Buffer;
using sim::Gateway;
using sim::NetLinkSettings;
using testing::ElementsAre;
using testing::IsEmpty;
using Parameters = NETLINK_ALLE_PARAMETER_STRUCT;

constexpr Parameters kSample{"Hall 3",
                             "192.168.000.010",
                             "255.255.000.000",
                             "192.168.0.1",
                             126,
                             4,
                             9,
                             0x0123,
                             0x0245,
                             0x0367,
                             8,
                             255,
                             0x0089ABCD,
                             11,
                             126,
                             7};

std::vector<unsigned long> numbersOf(const Parameters& set) {
  return {set.iMPIAdr, set.FDL_Add, set.Baud_rate, set.TSL, set.MIN_TSDR, set.MAX_TSDR,
          set.TQUI,    set.TSET,    set.TTR,       set.G,   set.HSA,      set.max_retry_limit};
}

struct NetLinkConfiguration : testing::Test, ManagementHost<TQ4_NETLINK> {
  NetLinkConfiguration() {
    rig.setTimeout(id, kPatientTimeout);
    rig.open(id);
  }

  void giveImage(const Buffer& bytes) {
    gateway.with([&](Gateway::Knobs& knobs) { knobs.netLink.image = bytes; });
  }

  int upload() {
    image.assign(TQ4_NETLINK_LARGEST_IMAGE, 0);
    TQ4_ULONG length = 1;
    const TQ4_ULONG result =
        MPI_V2_NetLink_KonfigurationsUploadAusfuehren(id, image.data(), &length, text(std::string{gateway.address()}));
    image.resize(length);
    return static_cast<int>(result);
  }

  int download(const Buffer& bytes) { return downloadFile(folder.write("image", bytes)); }
  int downloadFile(std::string file) {
    gateway.tcp().clearTraffic();
    return static_cast<int>(MPI_V2_NetLink_KonfigurationsDownloadAusfuehren(id, &parameters, file.data(), nullptr));
  }

  TQ4_ULONG readAddresses() { return MPI_V2_NetLink_TCPIPUploadAusfuehren(id, &parameters, nullptr); }
  TQ4_ULONG readBus() { return MPI_V2_NetLink_DPDatenUploadAusfuehren(id, &parameters, nullptr); }

  FakeClock clock;
  sim::Cpu cpu;
  GatewayRig rig{cpu, Gateway::Model::NetLink};
  Gateway& gateway = rig.gateway;
  TempFolder folder;
  Parameters parameters = kSample;
  Buffer image;
};

TEST_F(NetLinkConfiguration, TheVersionIsCutOutOfTheFirmwareText) {
  const std::pair<std::string, std::string> cases[]{{"NL V1.2 Very", "V1.2 Very"},
                                                    {"0123456789abcdef2.10", "2.10"},
                                                    {"0123456789abcdef2.", "2."},
                                                    {"0123456789abcdef2", ""},
                                                    {{"x\0V1", 4}, ""},
                                                    {std::string(255, 'V'), std::string(255, 'V')}};
  for (const auto& sample : cases) {
    gateway.with([&](Gateway::Knobs& knobs) { knobs.netLink.firmware = sample.first; });
    char version[256] = "stale";
    EXPECT_EQ(MPI_V2_NetLink_GetFirmwareVersion(id, version, nullptr), 0U);
    EXPECT_EQ(version, sample.second);
  }
  EXPECT_THAT(gateway.messages().front(), IsHex("00 FF 01 00 00 00 01 00 04"));
}

TEST_F(NetLinkConfiguration, AddressesAndBusParametersAreRead) {
  EXPECT_EQ(readAddresses(), 0U);
  EXPECT_EQ(readBus(), 0U);
  EXPECT_THAT(gateway.messages(),
              ElementsAre(IsHex("00 FF 03 00 00 00 04 00 03 06 01"), IsHex("00 FF 03 00 00 00 04 00 03 07 02")));
  EXPECT_STREQ(parameters.IPAdresseStr, "10.1.2.3");
  EXPECT_STREQ(parameters.SubNetMaskStr, "255.255.255.0");
  EXPECT_STREQ(parameters.GatewayStr, "10.1.2.254");
  EXPECT_THAT(numbersOf(parameters), ElementsAre(126, 5, 8, 415, 20, 400, 3, 12, 75536, 10, 31, 2));

  for (const auto& codes : {std::pair{6, 6}, {7, 6}, {15, 15}, {16, 15}, {127, 126}, {128, 15}}) {
    gateway.rewriteMessage(0, [&](Buffer& reply) { reply[16] = static_cast<std::uint8_t>(codes.first); });
    EXPECT_EQ(readBus(), 0U);
    EXPECT_EQ(parameters.Baud_rate, codes.second);
  }
}

TEST_F(NetLinkConfiguration, ARefusedOrShortReportChangesNothing) {
  const sim::Rewrite refuse = [](Buffer& reply) { reply[5] = 1; };
  const sim::Rewrite shorten = [](Buffer& reply) {
    --reply[2];
    reply.pop_back();
  };
  for (const sim::Rewrite& fault : {refuse, shorten}) {
    gateway.with([&](Gateway::Knobs& knobs) { knobs.tamper = fault; });
    EXPECT_EQ(readAddresses(), 540U);
    EXPECT_EQ(readBus(), 540U);
  }
  EXPECT_STREQ(parameters.IPAdresseStr, kSample.IPAdresseStr);
  EXPECT_EQ(numbersOf(parameters), numbersOf(kSample));
  MPI_V2_VerbindungZuNetLinkAbbauen(id);
  EXPECT_EQ(readBus(), 530U);
}

TEST_F(NetLinkConfiguration, ALateReportIsNotTakenForTheNext) {
  std::mutex gate;
  gate.lock();
  gateway.rewriteMessage(0, [&](Buffer&) { const std::lock_guard pass{gate}; });
  MPI_V2_SetNetLinkTimeOutLesen(id, 1000);
  EXPECT_EQ(readBus(), 540U);
  gate.unlock();
  rig.setTimeout(id, kPatientTimeout);
  EXPECT_EQ(readAddresses(), 0U);
  EXPECT_STREQ(parameters.IPAdresseStr, "10.1.2.3");
}

// The gateway takes an image only with the right checksum and unbroken numbers.
TEST_F(NetLinkConfiguration, AnImageGoesUpIsChangedAndGoesDown) {
  for (const std::size_t size : {4914U, 4915U, 44U + 21 * 240, 65536U}) {
    SCOPED_TRACE(size);
    Buffer expected = NetLinkSettings::sampleImage(size);
    giveImage(expected);
    ASSERT_EQ(upload(), 0);
    ASSERT_EQ(image, expected);
    EXPECT_EQ(gateway.tcp().openConnections(), 0U);

    rig.open(id);
    ASSERT_EQ(download(image), 0);
    const Buffer stored = gateway.with([](Gateway::Knobs& knobs) { return knobs.netLink.image; });
    std::memcpy(&expected[44], &stored[44], 2);
    std::memcpy(&expected[3526], hex("04 09 2301 4502 6703 08 FF CDAB8900 0B 7E 07").data(), 17);
    std::memcpy(&expected[4902], hex("0A00A8C0 0000FFFF 0100A8C0").data(), 12);
    EXPECT_EQ(stored, expected);

    const std::vector<Buffer> sent = gateway.messages();
    EXPECT_EQ(sent.size(), 1 + (size - 44 + 239) / 240);
    EXPECT_THAT(sent[0], IsHex("00 FF 33 01 00 00 06 04 03" + toHex(sim::slice(stored, 44, 16)) +
                               toHex(sim::slice(stored, 152, 34))));
    EXPECT_THAT(sent[1], IsHex("00 FF F0 02 00 00 06 08 ..."));
  }
}

TEST_F(NetLinkConfiguration, AnUploadLeavesTheCpuAndAcknowledgesAroundEachRequest) {
  giveImage(pattern(201));
  rig.connect(id);
  gateway.tcp().clearTraffic();
  EXPECT_EQ(upload(), 0);
  const std::vector<Buffer> sent = gateway.messages();
  EXPECT_THAT(sent, testing::Contains(IsHex("07 FF 01 ?? 00 00 9A 00 14")));
  EXPECT_THAT(std::vector(sent.end() - 6, sent.end()),
              ElementsAre(IsHex("00 FF 0000 FF 00 00 00"), IsHex("00 FF 02 00 00 00 06 00 02 00"),
                          IsHex("00 FF 0001 FF 00 00 00"), IsHex("00 FF 0002 FF 00 00 00"),
                          IsHex("00 FF 02 01 00 00 06 00 02 00"), IsHex("00 FF 0003 FF 00 00 00")));
}

TEST_F(NetLinkConfiguration, ATransferThatBreaksOffIsNoSuccess) {
  const sim::Rewrite refuse = [](Buffer& reply) { reply[5] = 0x77; };
  gateway.rewriteMessage(2, refuse);
  EXPECT_EQ(download(NetLinkSettings::sampleImage()), 0x77);
  EXPECT_EQ(gateway.messages().size(), 3U);
  gateway.rewriteMessage(2, refuse);
  EXPECT_EQ(upload(), 0x77);
  EXPECT_EQ(image.size(), 600U);

  giveImage(pattern(TQ4_NETLINK_LARGEST_IMAGE + 1));
  EXPECT_EQ(upload(), 540);

  rig.setTimeout(id, kShortTimeout);
  gateway.rewriteMessage(0, [](Buffer& reply) { reply.resize(7); });
  EXPECT_EQ(upload(), 530);
  gateway.rewriteMessage(0, [](Buffer& reply) { reply.resize(9); });
  EXPECT_EQ(upload(), 540);
}

TEST_F(NetLinkConfiguration, NothingIsSentOfAFileThatIsNoImage) {
  const auto refusal = [&](const Buffer& bytes) {
    const int result = download(bytes);
    EXPECT_THAT(gateway.messages(), IsEmpty());
    return result;
  };
  EXPECT_EQ(downloadFile(folder.file("missing")), -100);
  EXPECT_EQ(downloadFile(folder.path().string()), -100);
  EXPECT_EQ(refusal({}), -101);
  EXPECT_EQ(refusal(sim::copyOf(sim::slice(NetLinkSettings::sampleImage(), 0, 4913))), 542);
  // The table, the index, and the head before the start and one byte beyond the end.
  for (const auto& [offset, bytes] :
       {std::pair{40U, "FF FF FF FF"}, {60U, "00 80"}, {110U, "C7 FF"}, {110U, "7C 09"}}) {
    Buffer broken = NetLinkSettings::sampleImage(5001);
    std::memcpy(&broken[offset], hex(bytes).data(), hex(bytes).size());
    EXPECT_EQ(refusal(broken), 542) << bytes;
  }
  std::strcpy(parameters.GatewayStr, "192.168.0");
  EXPECT_EQ(refusal(NetLinkSettings::sampleImage()), 542);
}

struct NetLinkParameterFile : testing::Test {
  NetLinkParameterFile() { EXPECT_TRUE(MPI_V2_NetLinkParamStructInDateiAblegen(file.data(), &written)); }

  bool readWith(const std::string& from, const std::string& to) {
    std::string content = folder.readText("gateway.ini");
    content.replace(content.find(from), from.size(), to);
    read = {"old", "old", "old", "old"};
    return MPI_V2_NetLinkParamStructAusDateiLesen(text(folder.writeText("changed.ini", content)), &read);
  }

  TempFolder folder;
  std::string file = folder.file("gateway.ini");
  Parameters written = kSample;
  Parameters read{};
};

TEST_F(NetLinkParameterFile, ARecordSurvivesTheRoundTripButForItsName) {
  EXPECT_STREQ(written.IPAdresseStr, "192.168.0.10");
  std::string content = folder.readText("gateway.ini");
  std::erase(content, '\r');
  EXPECT_EQ(content,
            "[SektionNetLink]\nBezeichnungStr=Hall 3\nIPAdresseStr=192.168.0.10\nSubNetMaskStr=255.255.000.000\n"
            "GatewayStr=192.168.0.1\niMPIAdr=126\nFDL_Add=4\nBaud_rate=9\nTSL=291\nMIN_TSDR=581\nMAX_TSDR=871\n"
            "TQUI=8\nTSET=255\nTTR=9022413\nG=11\nHSA=126\nmax_retry_limit=7\n");

  ASSERT_TRUE(readWith("192.168.0.10", "192.168.00.010"));
  EXPECT_STREQ(read.BezeichnungStr, "old");
  EXPECT_STREQ(read.IPAdresseStr, "192.168.0.10");
  EXPECT_STREQ(read.SubNetMaskStr, kSample.SubNetMaskStr);
  EXPECT_STREQ(read.GatewayStr, kSample.GatewayStr);
  EXPECT_EQ(numbersOf(read), numbersOf(kSample));
  EXPECT_FALSE(MPI_V2_NetLinkParamStructInDateiAblegen(text(folder.file("no/such.ini")), &written));
}

TEST_F(NetLinkParameterFile, ReadingStopsAtTheFirstBadKey) {
  for (const char* bad : {"TSL=36", "TSL=16384", "TSL=4294967396", "TSL=", "Other=291"}) {
    EXPECT_FALSE(readWith("TSL=291", bad)) << bad;
    EXPECT_THAT(numbersOf(read), ElementsAre(126, 4, 9, 0, 0, 0, 0, 0, 0, 0, 0, 0));
  }
  EXPECT_FALSE(readWith("FDL_Add=4", "FDL_Add=four"));
  EXPECT_FALSE(readWith("SektionNetLink", "Other"));
  EXPECT_STREQ(read.IPAdresseStr, "");
  EXPECT_STREQ(read.SubNetMaskStr, "old");
}

}  // namespace
}  // namespace tq4::test
