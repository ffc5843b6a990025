// What the two gateways have in common.
#include "harness/temp_folder.h"
#include "platform/files.h"
#include "transport/gateway/behind_gateway.h"

namespace tq4::test {
namespace {

using namespace std::chrono_literals;
using namespace sim::fault;
using sim::Buffer;
using testing::ElementsAre;
using testing::IsEmpty;

class EitherGateway : public testing::TestWithParam<Transport>, protected BehindGateway {
 protected:
  EitherGateway() : BehindGateway{GetParam()} {}

  static bool isPro() { return GetParam().kind == TQ4_NETLINK_PRO; }

  // The MPI telegram of the latest connect request, behind the part that they all share.
  std::string lastTarget() {
    const std::string start = "E0 04 00 80 00 02 ";
    std::string target;
    for (const Buffer& message : gateway.messages()) {
      const std::string text = toHex(message);
      if (const std::size_t at = text.find(start); at != std::string::npos) {
        target = text.substr(at + start.size());
      }
    }
    return target;
  }

  Outcome connectAnew(int rack, int slot, MPI_DLL_ROUTING_STRUCT* route = nullptr) {
    reopen();
    EXPECT_EQ(introduce(), kDone);
    MPI_V2_MPIRoutingStructUebernehmen(id, route);
    return connect(rack, slot, route != nullptr);
  }

  Outcome resetMemory(int emptyLists) {
    cpu.setMode(sim::Mode::Stop);
    gateway.with([=](Knobs& knobs) { knobs.emptyLists = emptyLists; });
    forget();
    station.clock.clearSleeps();
    return call(MPI_V2_MPI_AGUrloeschen);
  }

  void expectUnanswered(int result) {
    EXPECT_EQ(result, isPro() ? -8 : -5);
    station.setTimeout(kPatientTimeout);
  }
};

INSTANTIATE_TEST_SUITE_P(Over, EitherGateway, testing::Values(netLinkTransport(), netLinkProTransport()),
                         testing::PrintToStringParamName{});

TEST_P(EitherGateway, ConnectRequestsNameTheCpu) {
  EXPECT_EQ(connectAnew(1, 3), kDone);
  EXPECT_EQ(lastTarget(), "00 02 01 00 01 23");
  EXPECT_EQ(connectAnew(-1, 3), kDone);
  EXPECT_EQ(lastTarget(), "00 02 01 00 01 00");

  const std::pair<MPI_DLL_ROUTING_STRUCT, const char*> routes[]{
      {{3, 1, 5, "", 0x1234, 0x5678, 1}, "01 0C 01 00 06 01 02 12 34 00 00 56 78 05 01 23"},
      {{2, 0, 5, "10.1.2.3", 0x1234, 0x5678, 0}, "01 0F 01 00 06 04 02 12 34 00 00 56 78 0A 01 02 03 01 02"},
      {{2, 0, 5, "0.0.0.0", 0x1234, 0x5678, 0}, "01 0F 01 00 06 04 02 12 34 00 00 56 78 FF FF FF FF 01 02"}};
  for (auto [route, target] : routes) {
    EXPECT_EQ(connectAnew(0, 2, &route), kDone);
    EXPECT_EQ(lastTarget(), target);
  }
  EXPECT_EQ(gateway.tcp().openConnections(), 1U);
}

TEST_P(EitherGateway, AMemoryResetComesBackOnTheSameCpu) {
  MPI_DLL_ROUTING_STRUCT route{3, 1, 5, "", 0x1234, 0x5678, 1};
  for (MPI_DLL_ROUTING_STRUCT* routing : {&route, static_cast<MPI_DLL_ROUTING_STRUCT*>(nullptr)}) {
    ASSERT_EQ(connectAnew(1, 4, routing), kDone);
    const std::string target = lastTarget();
    MPI_DLL_ROUTING_STRUCT other{2, 0, 9, "", 1, 1, 1};
    MPI_V2_MPIRoutingStructUebernehmen(id, &other);

    EXPECT_EQ(resetMemory(0), kDone);
    EXPECT_EQ(lastTarget(), target);
    EXPECT_EQ(flag(0), 0);
  }
}

TEST_P(EitherGateway, AMemoryResetWaitsForACpuThatHasNotLeftTheBusYet) {
  EXPECT_EQ(resetMemory(3), kDone);
  EXPECT_THAT(station.clock.sleeps(), ElementsAre(9s));
  EXPECT_EQ(resetMemory(4), kDone);
  EXPECT_THAT(station.clock.sleeps(), IsEmpty());
  EXPECT_EQ(resetMemory(101), kDone);
  EXPECT_EQ(gateway.with([](Knobs& knobs) { return knobs.emptyLists; }), 1);
}

TEST_P(EitherGateway, AMemoryResetReportsAFailedReconnect) {
  cpu.inject(refuse(0x8104), [](sim::View pdu) { return pdu[1] == 3 && pdu[12] == 0xF0; });
  EXPECT_EQ(resetMemory(0).result, isPro() ? -10 : -301);
}

TEST_P(EitherGateway, OnlyOneTakesAnErrorCodeWithoutAClassForARefusal) {
  cpu.inject({.rewritePdu = setting(11, 5)});
  EXPECT_EQ(flag(0), isPro() ? -5 : 0x11);
}

TEST_P(EitherGateway, ALateAnswerIsNeverTakenForTheNext) {
  for (const bool beforeNextRequest : {false, true}) {
    cpu.inject(beforeNextRequest ? hold() : holdUntilNextRequest());
    station.setTimeout(kShortTimeout);
    expectUnanswered(flag(0));
    cpu.release();
    forget();
    EXPECT_EQ(flag(1), 0x22);
    EXPECT_EQ(flag(2), 0x33);
  }
}

TEST_P(EitherGateway, ALatePushIsNeverTakenForTheNext) {
  Buffer answer;
  cpu.inject(holdUntilNextRequest(), 1);
  station.setTimeout(kShortTimeout);
  EXPECT_EQ(statusOfFlag(answer).result, isPro() ? -14 : -10);
  station.setTimeout(kPatientTimeout);

  cpu.write({sim::Area::Flags, 1}, hex("5A"));
  EXPECT_EQ(statusOfFlag(answer), kDone);
  EXPECT_THAT(toHex(answer), testing::HasSubstr("00 01 5A"));
  EXPECT_THAT(answer, IsHex(isPro() ? "00 0C ?? 12 0000 3207 ..." : "F1 ?? 3207 ..."));
}

TEST_P(EitherGateway, ALateAnswerIsNoStationList) {
  cpu.inject({.rewritePdu = [](Buffer& pdu) { pdu.resize(200); }, .delivery = sim::Fault::Delivery::Held});
  station.setTimeout(kShortTimeout);
  expectUnanswered(flag(0));
  cpu.release();
  gateway.with([](Knobs& knobs) { knobs.stations = {0, 2, 126}; });
  forget();

  std::vector<std::int32_t> stations(255);
  std::int32_t count = 0;
  std::uint16_t error = 0;
  ASSERT_TRUE(MPI6_GetAccessibleNodes(id, stations.data(), &count, &error));
  stations.resize(static_cast<std::size_t>(count));
  EXPECT_THAT(stations, ElementsAre(0, 2, 126));
  EXPECT_EQ(flag(3), 0x44);
}

TEST_P(EitherGateway, ALateStationListIsNotTakenForTheNext) {
  Buffer list(512);
  Buffer late;
  gateway.rewriteMessage(0, [&](Buffer& message) { late.swap(message); });
  station.setTimeout(kShortTimeout);
  EXPECT_EQ(MPI_V2_MPI_ErreichbareTeilnehmer(id, list.data(), nullptr), isPro() ? -5 : -2);
  station.setTimeout(kPatientTimeout);
  gateway.with([&](Knobs& knobs) {
    knobs.unasked = late;
    knobs.stations = {3};
  });
  forget();

  EXPECT_EQ(MPI_V2_MPI_ErreichbareTeilnehmer(id, list.data(), nullptr), 0);
  EXPECT_EQ(list[(isPro() ? 6 : 1) + 3], '0');
}

TEST_P(EitherGateway, ARequestThatDoesNotFitIsNotSent) {
  constexpr std::size_t kPduSize = 58;
  const int notSent = isPro() ? -2 : -1;
  Buffer answer;
  Buffer tooShort(12);
  short length = 0;
  forget();
  EXPECT_EQ(statusOfFlag(answer, "00 0C 0000 0000", (isPro() ? 993 : 249) - kPduSize).result, notSent);
  EXPECT_EQ(call(MPI_V2_MPI_StatusVariableSingleShot, tooShort.data(), Buffer(1000).data(), short{12}, &length).result,
            notSent);
  EXPECT_THAT(gateway.messages(), IsEmpty());
}

TEST_P(EitherGateway, TheTraceHidesThePassword) {
  TempFolder folder;
  folder.enter();
  ASSERT_TRUE(MPI_V2_TraceFileOeffnen(id));
  Buffer password = hex("A1 A2 A3 A4 A5 A6 A7 A8");
  int accepted = 0;
  call(MPI_V2_MPI_PasswortUebergeben, password.data(), &accepted);
  MPI_V2_TraceFileSchliessen(id);

  const std::string trace = folder.readText(platform::hostPath("C:\\TRACE_S7_" + std::to_string(id) + ".TXT").string());
  EXPECT_THAT(trace, testing::HasSubstr("  IP: " + gateway.address() + "  AG: 2"));
  EXPECT_THAT(trace, testing::HasSubstr("08  **"));
  EXPECT_EQ(std::count(trace.begin(), trace.end(), '*'), 16);
  EXPECT_THAT(toHex(cpu.received().back()), testing::EndsWith(toHex(password)));
}

TEST_P(EitherGateway, OpeningFailsOnANetworkCardThatThePcDoesNotHave) {
  MPI_V2_SetIPAdresseNetzwerkkartePC(id, Name{"192.0.2.1"});
  const auto open = isPro() ? MPI_V2_VerbindungZuNetLinkProAufbauen : MPI_V2_VerbindungZuNetLinkAufbauen;
  EXPECT_EQ(open(id, Name{gateway.address()}), isPro() ? 594 : 528);
  EXPECT_EQ(gateway.tcp().openConnections(), 0U);
}

TEST_P(EitherGateway, TheFlatOpenerLeadsToTheCpu) {
  std::int32_t flat = -1;
  std::uint16_t error = 0;
  std::string address = "0" + gateway.address();
  ASSERT_TRUE((isPro() ? MPI6_Open_NetLinkPro_TCP_AutoBaud : MPI6_OpenNetLink)(&flat, address.data(), 1, 31, &error));
  EXPECT_STREQ(address.c_str(), gateway.address().c_str());
  EXPECT_EQ((isPro() ? MPI_V2_SetNetLinkProTimeOutLesen : MPI_V2_SetNetLinkTimeOutLesen)(flat, 0), 3'000'000);

  std::uint8_t value = 0;
  EXPECT_TRUE(MPI6_ConnectToPLC(flat, 2, &error));
  EXPECT_TRUE(MPI6_ReadByte(flat, 'M', 2, &value, 1, 0, &error));
  EXPECT_EQ(value, 0x33);
  EXPECT_TRUE(MPI6_CloseCommunication(flat, &error));
  EXPECT_EQ(error, 0);
}

}  // namespace
}  // namespace tq4::test
