#include <cstring>
#include <sstream>

#include "harness/temp_folder.h"
#include "transport/gateway/management/host.h"

namespace tq4::test {
namespace {

using sim::Buffer;
using sim::Gateway;
using testing::ElementsAre;

sim::Rewrite cutTo(std::size_t size) {
  return [size](Buffer& reply) {
    reply.resize(size);
    sim::setWord(reply, 0, size - 2);
  };
}

struct NetLinkProTcp : testing::Test, ManagementHost<TQ4_NETLINK_PRO> {
  NetLinkProTcp() {
    Buffer address;
    std::istringstream parts{gateway.address()};
    for (std::string part; std::getline(parts, part, '.');) {
      address.push_back(static_cast<std::uint8_t>(std::stoi(part)));
      ip += (ip.empty() ? "0" : ".0") + part;
    }
    gateway.with([&](Gateway::Knobs& knobs) { std::copy_n(address.begin(), 4, &knobs.netLinkPro.block[4]); });
  }

  sim::NetLinkProSettings settings() {
    return gateway.with([](Gateway::Knobs& knobs) { return knobs.netLinkPro; });
  }

  void replyWith(const char* reply) {
    gateway.rewriteMessage(0, [reply](Buffer& message) { message = hex(reply); });
  }

  int read() { return MPI_V2_NetLinkPro_NetLinkTCPParameterLesen_TCP(id, ip.data(), &record); }
  int write() { return MPI_V2_NetLinkPro_NetLinkParametrieren_TCP(id, ip.data(), &record, &timeExpired); }
  int reset() { return MPI_V2_NetLinkPro_NetLinkReset_TCP(id, ip.data()); }
  int readFirmware() { return MPI_V2_NetLinkPro_NetLinkFirmwareDatenLesen_TCP(id, ip.data(), &firmware); }
  int setPassword(const char* oldPassword) {
    return MPI_V2_NetLinkPro_NetLinkPasswortSetzen_TCP(id, ip.data(), text(oldPassword), text("hush"));
  }

  sim::Cpu cpu;
  Gateway gateway{cpu, Gateway::Model::NetLinkPro};
  // With leading zeros, which must not make it octal.
  std::string ip;
  NETLINKPRO_TCP_PARAMETER_STRUCT record{};
  NETLINKPRO_FIRMWARE_PARAMETER_STRUCT firmware{};
  bool timeExpired = true;
};

TEST_F(NetLinkProTcp, ParametersAreReadChangedAndWrittenBack) {
  gateway.with([](Gateway::Knobs& knobs) { knobs.split = true; });
  ASSERT_EQ(read(), 0);
  EXPECT_EQ(record.number, 0x1234);
  EXPECT_THAT(record.subnetMask, ElementsAre(255, 255, 255, 0));
  EXPECT_THAT(record.gateway, ElementsAre(10, 77, 0, 254));
  EXPECT_STREQ(record.text1, "T00000815");
  EXPECT_STREQ(record.text2, "sesame");
  EXPECT_EQ(std::tuple(record.byte1, record.word1, record.byte2, record.word2), std::tuple(1, 0x0203, 4, 0x0506));
  EXPECT_THAT(record.quadruples[2], ElementsAre(0x31, 0x32, 0x33, 0x34));

  Buffer expected = settings().block;
  std::fill_n(&expected[41], 19, 'x');
  std::memset(record.text3, 'x', sizeof record.text3);
  record.text2[7] = '!';
  EXPECT_EQ(write(), 0);
  EXPECT_FALSE(timeExpired);
  EXPECT_THAT(gateway.messages(), ElementsAre(IsHex("00 03 13 41 02"), IsHex("00 52 13 42 02" + toHex(expected))));

  NETLINKPRO_TCP_PARAMETER_STRUCT copy{};
  EXPECT_FALSE(MPI_V2_NetLinkPro_NetLinkProTCPParamStructKopieren(-1, &copy, &record));
  EXPECT_TRUE(MPI_V2_NetLinkPro_NetLinkProTCPParamStructKopieren(id, &copy, &record));
  EXPECT_EQ(std::string_view(copy.text3, sizeof copy.text3), std::string(20, 'x'));
  EXPECT_EQ(copy.word2, 0x0506);

  EXPECT_EQ(gateway.tcp().openConnections(), 0U);
  EXPECT_EQ(MPI_V2_SetNetLinkProTimeOutLesen(id, 0), 30000);
  EXPECT_EQ(MPI_V2_SetNetLinkProTimeOutSchreiben(id, 0), 1500);
}

TEST_F(NetLinkProTcp, ABlockNeedsAndGivesTheFieldsOfItsVersion) {
  for (const auto& block : {std::pair{3, 79U}, {2, 67U}, {1, 61U}}) {
    gateway.with([&](Gateway::Knobs& knobs) { knobs.netLinkPro.block[1] = static_cast<std::uint8_t>(block.first); });
    EXPECT_EQ(read(), 0);
    EXPECT_EQ(record.word2, block.first >= 2 ? 0x0506 : 0);
    EXPECT_EQ(record.quadruples[0][0], block.first >= 3 ? 0x11 : 0);
    gateway.rewriteMessage(0, cutTo(5 + block.second));
    EXPECT_EQ(read(), 0);
    gateway.rewriteMessage(0, cutTo(4 + block.second));
    EXPECT_EQ(read(), 544);
  }
}

TEST(NetLinkProRecord, ACopyKeepsTextsThatFillTheirMembers) {
  const ManagementHost<TQ4_NETLINK_PRO> host;
  NETLINKPRO_TCP_PARAMETER_STRUCT source{.version = 3, .number = 7, .mac = {1, 2, 3, 4, 5, 6}, .word2 = 0x0506};
  std::memset(source.text1, '1', sizeof source.text1);
  std::memset(source.text2, '2', sizeof source.text2);
  std::memcpy(source.text3, "short", 6);
  NETLINKPRO_TCP_PARAMETER_STRUCT copy{};
  std::memset(copy.text3, '?', sizeof copy.text3);
  ASSERT_TRUE(MPI_V2_NetLinkPro_NetLinkProTCPParamStructKopieren(host.id, &copy, &source));
  EXPECT_EQ(std::string_view(copy.text1, sizeof copy.text1), std::string(10, '1'));
  EXPECT_EQ(std::string_view(copy.text2, sizeof copy.text2), std::string(9, '2'));
  EXPECT_STREQ(copy.text3, "short");
  EXPECT_EQ(std::tuple(copy.version, copy.number, copy.word2), std::tuple(3, 7, 0x0506));
  EXPECT_THAT(copy.mac, ElementsAre(1, 2, 3, 4, 5, 6));
}

TEST_F(NetLinkProTcp, FirmwareTextsAreBounded) {
  ASSERT_EQ(readFirmware(), 0);
  EXPECT_THAT(gateway.messages(), ElementsAre(IsHex("00 03 13 13 02")));
  EXPECT_EQ(firmware.headings[0], "Gateway" + std::string(33, '.'));
  EXPECT_STREQ(firmware.headings[1], "V2.10");
  EXPECT_STREQ(firmware.headings[2], "Loader");
  EXPECT_THAT(bytesOf(firmware.bytes), IsHex("01 02 03 04 00 ..."));
  EXPECT_STREQ(firmware.texts[1], "");
  EXPECT_STREQ(firmware.texts[6], "seven");
  EXPECT_STREQ(firmware.lastText, "lastword");

  gateway.rewriteMessage(0, [](Buffer& reply) {
    reply.insert(reply.begin() + 89, 200, 'x');
    sim::setWord(reply, 0, reply.size() - 2);
  });
  ASSERT_EQ(readFirmware(), 0);
  EXPECT_EQ(firmware.texts[0], std::string(99, 'x'));
  EXPECT_STREQ(firmware.texts[2], "three");

  gateway.rewriteMessage(0, cutTo(100));
  EXPECT_EQ(readFirmware(), 544);
}

TEST_F(NetLinkProTcp, RefusalsGiveTheirCodes) {
  EXPECT_EQ(reset(), 0);
  EXPECT_EQ(settings().resets, 1);
  EXPECT_THAT(gateway.messages(), ElementsAre(IsHex("00 03 13 4F 02")));
  const std::pair<const char*, int> cases[]{
      {"00 04 13 4F 20 F0", 612}, {"00 04 13 4F 40 F2", 611}, {"00 04 13 4F 40 F3", 610}, {"00 04 13 4F 40 F4", 609},
      {"00 04 13 4F 40 F5", 608}, {"00 04 13 4F 40 F7", 607}, {"00 04 13 4F 40 F1", 606}, {"00 04 13 43 20 00", 606},
      {"00 04 12 4F 20 00", 606}, {"00 03 13 4F 20", 544},    {"FF FF 13 4F 20 00", 616}};
  for (const auto& [reply, result] : cases) {
    replyWith(reply);
    EXPECT_EQ(reset(), result) << reply;
  }
  replyWith("00 04 13 42 40 F3");
  EXPECT_EQ(write(), 610);
  EXPECT_TRUE(timeExpired);

  MPI_V2_SetPortNummer_NetLinkPro(id, 7778);
  EXPECT_EQ(reset(), 615);
  ip = "0.0.0.0";
  EXPECT_EQ(setPassword("sesame"), 544);
}

TEST_F(NetLinkProTcp, PasswordsReachTheGatewayButNotTheTrace) {
#ifdef _WIN32
  GTEST_SKIP() << "The trace would go to the root of drive C:.";
#endif
  TempFolder folder;
  folder.enter();
  ASSERT_TRUE(MPI_V2_TraceFileOeffnen(id));
  EXPECT_EQ(setPassword("guess"), 609);
  EXPECT_EQ(setPassword("sesame"), 0);
  EXPECT_EQ(settings().password, "hush");
  EXPECT_EQ(read(), 0);
  EXPECT_EQ(write(), 0);
  MPI_V2_TraceFileSchliessen(id);

  const std::string trace = folder.readText("TRACE_S7_" + std::to_string(id) + ".TXT");
  // Two requests with two passwords each, and three blocks.
  EXPECT_EQ(std::count(trace.begin(), trace.end(), '*'), 2 * (2 * 18 + 3 * 9)) << trace;
  for (const char* part : {"73 65 73", "61 6D 65", "68 75 73"}) {
    EXPECT_THAT(trace, testing::Not(testing::HasSubstr(part)));
  }
}

}  // namespace
}  // namespace tq4::test
