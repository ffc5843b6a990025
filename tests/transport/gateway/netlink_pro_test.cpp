#include "transport/gateway/behind_gateway.h"

namespace tq4::test {
namespace {

using namespace std::chrono_literals;
using namespace sim::fault;
using sim::Buffer;
using testing::ElementsAre;

constexpr const char* kLeaveBus = "0003 010402";

class NetLinkPro : public testing::Test, protected BehindGateway {
 protected:
  NetLinkPro() : BehindGateway{netLinkProTransport()} {}

  void complain(const std::string& number, int times) {
    gateway.with([&](Knobs& knobs) {
      knobs.tamper = [number, times](Buffer& frame) mutable {
        frame = times-- > 0 ? hex("0009 010340 'E=" + number + "'") : frame;
      };
    });
  }
};

TEST_F(NetLinkPro, ASessionIsByteExact) {
  reopen();
  EXPECT_EQ(introduce(), kDone);
  EXPECT_EQ(connect(), kDone);
  EXPECT_EQ(flag(0), 0x11);
  EXPECT_EQ(MPI_V2_MPI_KommunikationAbschliessen(id), 0);

  const std::vector<Buffer> frames = gateway.messages();
  const std::string reference = toHex(sim::slice(frames.at(1), 7, 1));
  const std::string head = "82 80 0C 12" + reference;
  EXPECT_THAT(frames,
              ElementsAre(IsHex("0017 010302 8600 9F01 1400 9001 0C00 00 05 02 01 1F 02 010100 81"),
                          IsHex("0012 04 82 80 0D 00" + reference + "E004 0080 0002 0002 0100 0102"),
                          IsHex("0008 04" + head + "05 02"),
                          IsHex("0018 14" + head + "3201 00 0002 00 0008 0000 F000 0001 0002 00F0"),
                          IsHex("001E 14" + head + "3201 00 0000 00 000E 0000 0401 120A 1002 0001 0000 83000000"),
                          IsHex("0007 04" + head + "80"), IsHex(kLeaveBus)));
  EXPECT_EQ(gateway.tcp().openConnections(), 0U);
}

TEST_F(NetLinkPro, TheIntroductionCarriesTheBusParameters) {
  NETLINKPRO_BUS_PARAM_STRUCT bus{0x0102, 0x0304, 0x0506, 7, 8, 9, 10, 0x0B0C0D0E, 0, 11};
  const auto introduction = [&](std::uint8_t profile, bool automatic) {
    bus.Busprofil = profile;
    MPI_V2_NetLinkPro_BusParamStructBeschreiben(id, &bus);
    MPI_V2_NetLinkPro_SetAutomatischeBaudratenErkennung(id, automatic);
    forget();
    EXPECT_EQ(introduce().result, profile < 2 ? 0 : -1000);
    return gateway.tcp().received();
  };
  EXPECT_THAT(introduction(0, false), IsHex("0017 010302 0D0C 0201 0605 0403 0700 08 09 0B 01 1F 0A 010100 80"));
  EXPECT_THAT(introduction(1, false),
              IsHex("0023 010302 0D0C 0201 0605 0403 0700 08 09 0B 01 1F 0A 010100 82 00000100 0700 0605 0403 0000"));
  EXPECT_THAT(introduction(1, true),
              IsHex("0023 010302 8600 2C01 0B00 9600 0100 00 0A 04 01 1F 01 010100 83 00000100 0100 0B00 9600 0000"));
  EXPECT_THAT(introduction(2, true), testing::IsEmpty());
}

TEST_F(NetLinkPro, ComplaintsAboutTheBusBecomeErrorWords) {
  for (const auto& [number, word] : std::map<std::string, unsigned short>{{"0314", 16949},
                                                                          {"0315", 16997},
                                                                          {"0313", 522},
                                                                          {"031A", 522},
                                                                          {"031B", 591},
                                                                          {"031C", 591},
                                                                          {"031E", 614}}) {
    complain(number, 1);
    EXPECT_EQ(introduce(), refusedWith(word));
  }
  complain("0330", 1);
  EXPECT_EQ(introduce(), kDone);
  EXPECT_THAT(station.clock.sleeps(), ElementsAre(200ms));
  complain("0330", 2);
  EXPECT_EQ(introduce(), refusedWith(518));
}

TEST_F(NetLinkPro, TheFixedRateOpenerPicksTheStandardValues) {
  std::int32_t flat = 77;
  std::uint16_t error = 0;
  const auto open = [&](bool dp, std::uint16_t index) {
    forget();
    return MPI6_Open_NetLinkPro_TCP_SelectBaud(&flat, Name{gateway.address()}, 1, 31, dp, index, &error);
  };
  EXPECT_FALSE(open(true, 10));
  EXPECT_EQ(std::pair(flat, +error), std::pair(77, 510));

  ASSERT_TRUE(open(true, 2));
  EXPECT_THAT(gateway.tcp().received(), IsHex("0023 010302 FF00 8002 0C00 9001 5F00 00 0A 05 01 1F 01 010100 82 ..."));
  MPI6_CloseCommunication(flat, &error);

  complain("031E", 1);
  EXPECT_FALSE(open(false, 6));
  EXPECT_THAT(gateway.tcp().received(), IsHex("0017 010302 8600 A401 1400 9001 0C00 00 05 04 01 1F 02 010100 80"));
  EXPECT_EQ(std::pair(flat, +error), std::pair(-1, 614));
  EXPECT_EQ(gateway.tcp().openConnections(), 1U);
}

TEST_F(NetLinkPro, ARefusedConnectLeavesNothingToDisconnect) {
  reopen();
  introduce();
  gateway.rewriteMessage(0, setting(8, 0x80));
  EXPECT_EQ(connect(), refusedWith(16662));
  forget();
  EXPECT_EQ(MPI_V2_MPI_KommunikationAbschliessen(id), 0);
  EXPECT_THAT(gateway.messages(), ElementsAre(IsHex(kLeaveBus)));
}

TEST_F(NetLinkPro, AnUnconfirmedConnectIsTriedOnceMore) {
  reopen();
  introduce();
  forget();
  gateway.rewriteMessage(1, setting(8, 0x80));
  EXPECT_EQ(connect(), kDone);
  const auto request = IsHex("0012 04 ...");
  const auto confirmation = IsHex("0008 04 ...");
  EXPECT_THAT(gateway.messages(), ElementsAre(request, confirmation, IsHex(kLeaveBus), IsHex("0017 010302 ..."),
                                              request, confirmation, IsHex("0018 14 ...")));
}

TEST_F(NetLinkPro, DropsOneLongFrameInFrontOfTheAnswer) {
  const auto behind = [&](std::initializer_list<std::size_t> sizes) {
    sim::Builder unasked;
    for (const std::size_t size : sizes) {
      unasked.word(size - 2).append(Buffer(size - 2));
    }
    cpu.inject(rewriteFrame([unasked](Buffer& frame) { frame = sim::Builder{unasked}.append(frame); }));
    const int result = flag(0);
    EXPECT_EQ(flag(1), 0x22);
    return result;
  };
  EXPECT_EQ(behind({256}), 0x11);
  EXPECT_EQ(behind({600}), 0x11);
  EXPECT_EQ(behind({255}), -9);
  EXPECT_EQ(behind({300, 300}), -9);
  EXPECT_EQ(behind({300, 501}), -8);

  cpu.inject(rewriteFrame(setting(0, 0xFF)));
  EXPECT_EQ(flag(0), -8);
  EXPECT_EQ(flag(0), -2);
}

TEST_F(NetLinkPro, OnlyAckDataMustNameTheConnection) {
  cpu.inject(rewriteFrame(setting(7, 0x77)));
  EXPECT_EQ(flag(0), -9);
  cpu.inject(rewriteFrame(setting(7, 0x77)));
  EXPECT_EQ(call(MPI_V2_MPI_UhrzeitAuslesen, Buffer(8).data()), kDone);
}

TEST_F(NetLinkPro, AControlPushThatComesLateFailsOnlyItsOwnPoll) {
  const unsigned short job = startControl();
  cpu.holdPushes(true);
  station.setTimeout(kShortTimeout);
  EXPECT_EQ(pollControl(job, false).result, -14);
  cpu.holdPushes(false);
  station.setTimeout(kPatientTimeout);
  forget();
  EXPECT_EQ(flag(1), 0x22);
}

TEST_F(NetLinkPro, TakesRequestsInItsOwnLayoutToo) {
  Buffer answer;
  EXPECT_EQ(statusOfFlag(answer, "0C FFFF", 3), kDone);
  EXPECT_EQ(statusOfFlag(answer, "00 0C 0000 0000", 3000), (Outcome{510, kUntouched}));
}

TEST_F(NetLinkPro, ThePduReferenceWraps) {
  for (int job = 0; job < 300; ++job) {
    ASSERT_EQ(call(MPI_V2_MPI_UhrzeitAuslesen, Buffer(8).data()), kDone) << job;
  }
  int reference = 3;
  for (const Buffer& pdu : cpu.received()) {
    ASSERT_EQ(sim::wordAt(pdu, 3), reference);
    reference = reference == 255 ? 2 : reference + 1;
  }
  EXPECT_EQ(reference, 49);
}

}  // namespace
}  // namespace tq4::test
