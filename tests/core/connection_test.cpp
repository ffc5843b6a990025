#include "core/connection.h"

#include <gmock/gmock.h>

#include "core/instances.h"
#include "harness/hex.h"
#include "tq4/mpi_a.h"
#include "tq4/mpi_v2.h"

namespace tq4::test {
namespace {

class Connections : public testing::Test {
 protected:
  ~Connections() override { deleteAllInstances(); }

  TMPI_V2Class& create() { return *createInstance(0, services); }

  Services services{};
  ErrorWord error = 0;
};

TEST_F(Connections, TheTableHoldsAHundredAndNeverRepeatsAnId) {
  std::vector<int> ids(100);
  for (int& id : ids) {
    ASSERT_TRUE(MPI_V2_NeueInstanzAnlegen(&id, TQ4_ISO_ON_TCP));
  }
  int id = 0;
  EXPECT_FALSE(MPI_V2_NeueInstanzAnlegen(&id, TQ4_ISO_ON_TCP));
  EXPECT_EQ(id, -1);

  EXPECT_TRUE(MPI_V2_InstanzLoeschen(ids[3]));
  EXPECT_FALSE(MPI_V2_InstanzLoeschen(ids[3]));
  EXPECT_TRUE(MPI_V2_NeueInstanzAnlegen(&id, 99));
  EXPECT_EQ(id, ids.back() + 1);
  EXPECT_EQ(MPI_V2_GetUebertragungsWeg(id), 99);
  EXPECT_EQ(MPI_V2_GetUebertragungsWeg(ids[3]), 0xFFFF);

  short untouched = 7;
  EXPECT_EQ(MPI_V2_MPI_Stop(id, &untouched), static_cast<short>(0x8001));
  EXPECT_EQ(MPI_V2_MPI_Stop(ids[3], &untouched), -32768);
  EXPECT_EQ(untouched, 7);
}

TEST_F(Connections, AConnectTakesTheLowestFreeReference) {
  create().Verbindungsreferenz = 5;
  create().Verbindungsreferenz = 6;
  create().Verbindungsreferenz = 8;
  TMPI_V2Class& connection = create();
  connection.KommunikationZumAGAufbauen(2, {}, error);
  EXPECT_EQ(connection.Verbindungsreferenz, 7);
}

TEST_F(Connections, CountersSkipTheirStartValuesWhenTheyWrap) {
  std::uint16_t sequence = 0xF1FF;
  std::uint16_t reference = 0xFF;
  pdu::S7_FolgenummerSendenWeiter(sequence);
  pdu::S7_PDUReferenzWeiter(reference);
  EXPECT_EQ(sequence, 0xF101);
  EXPECT_EQ(reference, 2);
}

TEST_F(Connections, AReconnectGoesWhereTheLastConnectWent) {
  services.KommunikationZumAGAufbauen = [](TMPI_V2Class& connection, CpuLocation location, ErrorWord&) {
    return location.routed
               ? connection.AGAdresse << 16 | location.rackAndSlot() << 8 | connection.RoutingZiel.ZielBaugruppeSlotNr
               : 0;
  };
  TMPI_V2Class& connection = create();
  connection.RoutingZiel.ZielBaugruppeSlotNr = 4;
  EXPECT_EQ(connection.KommunikationZumAGAufbauen(9, {1, 3, true}, error), 0x092304);
  connection.RoutingZiel.ZielBaugruppeSlotNr = 5;
  EXPECT_EQ(connection.reconnect(error), 0x092304);
}

TEST_F(Connections, CompressingRaisesTheTimeOutsForTheCallOnly) {
  services.AGKomprimieren = [](TMPI_V2Class& connection, ErrorWord&) {
    EXPECT_EQ(connection.TimeOutLesen_ZRT_RFC1006, 9'000'000);
    EXPECT_EQ(connection.NetLinkTimeOutLesen, 12'000'000);
    EXPECT_EQ(connection.TimeOut_RS232, 9000);
    return -1;
  };
  TMPI_V2Class& connection = create();
  connection.NetLinkTimeOutLesen = 12'000'000;
  EXPECT_EQ(connection.AGKomprimieren(error), -1);
  EXPECT_EQ(connection.TimeOutLesen_ZRT_RFC1006, 30000);
  EXPECT_EQ(connection.TimeOut_RS232, 2500);
}

TEST_F(Connections, AHostsRequestLosesItsHeadAndMustHaveOne) {
  services.StatusVariableSingleShot = [](TMPI_V2Class&, Bytes request, ByteWriter& answer, ErrorWord&) {
    answer.bytes(request);
    return 0;
  };
  ByteBuffer<8> seen;
  EXPECT_EQ(create().StatusVariableSingleShot(hex("000C 1122 F1"), seen, error), 510);
  EXPECT_EQ(create().StatusVariableSingleShot(hex("000C 1122 F100 3207"), seen, error), 0);
  EXPECT_THAT(seen.written(), IsHex("3207"));
}

TEST_F(Connections, SettersKeepTheirValueInRange) {
  const int id = create().InstanzID;
  unsigned short timeout = 0;
  EXPECT_FALSE(MPI_V2_SetTimeOut_RS232(id, 199));
  EXPECT_TRUE(MPI_V2_SetTimeOut_RS232(id, 1000));
  EXPECT_TRUE(MPI_V2_GetTimeOut_RS232(id, &timeout));
  EXPECT_EQ(timeout, 2500);
  EXPECT_EQ(MPI_V2_SetNetLinkTimeOutLesen(id, -5), 30000);
  EXPECT_EQ(MPI_V2_SetNetLinkTimeOutLesen(id, 1), 1);
  EXPECT_FALSE(MPI_V2_SetRS232SekundaereBaudrate(id, 9600));
  EXPECT_EQ(MPI_V2_GetRS232SekundaereBaudrate(id), 187500);

  char card[] = "127.0.0.1";
  char noCard[] = "0.0.0.0";
  EXPECT_TRUE(MPI_V2_SetIPAdresseNetzwerkkartePC(id, card));
  EXPECT_FALSE(MPI_V2_SetIPAdresseNetzwerkkartePC(id, noCard));
  EXPECT_EQ(findInstance(id)->IPAdresseNetzwerkkartePC, card);
  EXPECT_TRUE(MPI_V2_ResetIPAdresseNetzwerkkartePC(id));
  EXPECT_EQ(findInstance(id)->IPAdresseNetzwerkkartePC, "");
}

TEST_F(Connections, EachSetterReachesItsOwnSetting) {
  const TMPI_V2Class& connection = create();
  const int id = connection.InstanzID;
  const auto ports = [&] {
    return std::pair{MPI_V2_GetPortNummerZRT_RFC1006(id), MPI_V2_GetPortNummer_NetLinkPro(id)};
  };
  EXPECT_THAT(ports(), testing::Pair(MPI_V2_GetStdPortNummerZRT_RFC1006(), MPI_V2_GetStdPortNummer_NetLinkPro()));
  EXPECT_THAT(ports(), testing::Pair(102, 7777));
  MPI_V2_SetPortNummerZRT_RFC1006(id, 1102);
  MPI_V2_SetPortNummer_NetLinkPro(id, 8777);
  EXPECT_THAT(ports(), testing::Pair(1102, 8777));

  EXPECT_TRUE(MPI_A_SetNetLink_SSAP(id, 21) && MPI_V2_SetNetLinkPro_SSAP(id, 22) && MPI_A_SetZRTRFC1006_SSAP(id, 23));
  EXPECT_THAT(std::tie(connection.NetLink_SSAP, connection.NetLinkPro_SSAP, connection.ZRTRFC1006_SSAP),
              testing::FieldsAre(21, 22, 23));

  EXPECT_TRUE(MPI_V2_KELVANO_NetLinkPro_SetAutoBaudErkennung(id, 0));
  EXPECT_TRUE(connection.AutomatischeBaudratenErkennungAus);

  MPI_V2_SetBausteinStatusNichtBearbeitetTimeoutMs(id, 700);
  EXPECT_TRUE(MPI_V2_ResetBausteinStatusNichtBearbeitetTimeoutMs(id));
  EXPECT_EQ(connection.BausteinStatusNichtBearbeitetTimeoutMs, 0U);
}

}  // namespace
}  // namespace tq4::test
