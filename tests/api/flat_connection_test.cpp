#include <gmock/gmock.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "api/flat/opener.h"
#include "core/instances.h"
#include "harness/hex.h"
#include "harness/temp_folder.h"
#include "platform/files.h"
#include "sim/iso/iso_server.h"
#include "tq4/flat.h"
#include "tq4/mpi_v2.h"

namespace tq4 {
namespace {

using test::IsHex;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;

constexpr std::uint16_t kUntouched = 0xEEEE;

class Flat : public testing::Test {
 protected:
  ~Flat() override { deleteAllInstances(); }

  void create() { ASSERT_TRUE(MPI_V2_NeueInstanzAnlegen(&id_, TQ4_ISO_ON_TCP)); }

  std::int32_t id_ = 4711;
  std::uint16_t error_ = kUntouched;
};

// The flat openers know no port but 102, so each test looks for a loopback address on which that port is free.
class FlatIso : public Flat {
 protected:
  void SetUp() override {
    for (int host = 1; host < 100 && !server_; ++host) {
      address_ = "127.0.102." + std::to_string(host);
      try {
        server_.emplace(cpu_, sim::Endpoint{address_, 102});
      } catch (const std::runtime_error&) {
        continue;
      }
    }
    if (!server_) {
      GTEST_SKIP() << "this user may not listen on port 102";
    }
  }

  sim::Cpu cpu_;
  std::optional<sim::IsoServer> server_;
  std::string address_;
};

TEST_F(FlatIso, OpensConnectsAndCloses) {
  std::string padded = "127.000.102.0" + address_.substr(address_.rfind('.') + 1);
  ASSERT_TRUE(MPI6_OpenTcpIp(&id_, padded.data(), 3, &error_));
  EXPECT_EQ(error_, 0);
  EXPECT_EQ(padded.c_str(), address_);
  EXPECT_EQ(findInstance(id_)->TimeOutLesen_ZRT_RFC1006, 3'000'000);
  EXPECT_EQ(findInstance(id_)->TimeOutSchreiben_ZRT_RFC1006, 3'000'000);

  EXPECT_FALSE(MPI6_ConnectToPLC(id_, 127, &error_));
  EXPECT_EQ(error_, 510);
  ASSERT_TRUE(MPI6_ConnectToPLC(id_, 2, &error_));
  EXPECT_EQ(error_, 0);
  EXPECT_THAT(server_->connectionRequests(), ElementsAre(IsHex("03000016 11E00000000100 C1020100 C2020103 C00109")));

  error_ = kUntouched;
  EXPECT_TRUE(MPI6_CloseCommunication(id_, &error_));
  EXPECT_EQ(error_, kUntouched);
  EXPECT_EQ(server_->tcp().openConnections(), 0U);
  EXPECT_FALSE(MPI6_CloseCommunication(id_, &error_));
  EXPECT_EQ(error_, 510);
}

TEST_F(FlatIso, AnS71200GetsItsOwnConnectionRequest) {
  ASSERT_TRUE(MPI6_OpenTcpIp_S71200(&id_, address_.data(), &error_));
  ASSERT_TRUE(MPI6_ConnectToPLC(id_, 2, &error_));
  EXPECT_THAT(server_->connectionRequests(), ElementsAre(IsHex("03000016 11E00000000100 C1020200 C2020200 C0010A")));
}

TEST_F(FlatIso, ARoutedConnectNeedsItsTargetAndCarriesIt) {
  ASSERT_TRUE(MPI6_OpenTcpIp(&id_, address_.data(), 2, &error_));
  EXPECT_FALSE(MPI6_ConnectToPLCRouting(id_, 2, &error_));
  EXPECT_EQ(error_, 510);

  char target[] = "10.0.0.010";
  ASSERT_TRUE(MPI6_SetRoutingData(id_, 4, 7, 9, target, 0x0011, 0x2233, false, &error_));
  ASSERT_TRUE(MPI6_ConnectToPLCRouting(id_, 2, &error_));
  const sim::Buffer request = server_->connectionRequests().at(0);
  EXPECT_THAT(sim::slice(request, 41, 30),
              IsHex("C21C 0106 04 02 0011 0000 2233 0A00000A 000000000000000000000000 01 E4"));
}

TEST_F(FlatIso, ARefusedConnectIsNoSuccess) {
  ASSERT_TRUE(MPI6_OpenTcpIp(&id_, address_.data(), 2, &error_));
  cpu_.inject(sim::fault::closeConnection());
  EXPECT_FALSE(MPI6_ConnectToPLC(id_, 2, &error_));
  EXPECT_EQ(error_, 509);
}

TEST_F(Flat, AFailedOpenerLeavesNoConnection) {
  EXPECT_FALSE(MPI6_OpenTcpIp(&id_, nullptr, 2, &error_));
  EXPECT_EQ(error_, 510);
  EXPECT_EQ(id_, -1);

  char address[] = "127.0.0.1";
  for (const std::int32_t slot : {-1, 32}) {  // the connect request would name another CPU
    EXPECT_FALSE(MPI_A_Einleitung_TCP_IP_Direct(&id_, address, slot, &error_));
    EXPECT_EQ(error_, 510);
    EXPECT_EQ(id_, -1);
  }
  char noHost[] = "300.1.1.1";
  EXPECT_FALSE(MPI6_OpenTcpIp(&id_, noHost, 2, &error_));
  EXPECT_EQ(error_, 510);
  EXPECT_EQ(id_, -1);
  EXPECT_FALSE(MPI6_OpenTcpIp(nullptr, address, 2, &error_));
  EXPECT_FALSE(MPI6_OpenTcpIp(&id_, address, 2, nullptr));
  EXPECT_THAT(liveInstances(), IsEmpty());

  for (int count = 0; count < 100; ++count) {
    create();
  }
  EXPECT_FALSE(MPI6_OpenTcpIp(&id_, address, 2, &error_));
  EXPECT_EQ(error_, 1000);
  EXPECT_EQ(id_, -1);
  EXPECT_EQ(liveInstances().size(), 100U);
}

TEST_F(Flat, AFailedIntroductionClosesTheLinkBeforeTheConnectionGoes) {
  constexpr std::uint16_t kKindWithoutServices = 999;
  std::vector<bool> aliveAtClose;
  const api::Introduction introduction{31, 0, [&](int id) { aliveAtClose.push_back(findInstance(id) != nullptr); }};
  const auto opens = [](int) { return 0; };
  EXPECT_FALSE(api::openConnection(kKindWithoutServices, &id_, &error_, opens, introduction));
  EXPECT_EQ(error_, 509);
  EXPECT_EQ(id_, -1);
  EXPECT_THAT(aliveAtClose, ElementsAre(true));
  EXPECT_THAT(liveInstances(), IsEmpty());
}

TEST_F(Flat, RoutingDataThatTheWireCannotCarryAreRefused) {
  create();
  const struct {
    std::uint8_t slot, rack, station;
    std::string ip;
    std::uint16_t subnet;
    bool accepted;
  } cases[] = {{31, 7, 126, "10.0.0.1", 1, true},
               {32, 0, 2, "10.0.0.1", 1, false},
               {2, 8, 2, "10.0.0.1", 1, false},
               {2, 0, 127, "10.0.0.1", 1, false},
               {2, 0, 2, "10.0.0.1", 0, false},
               {2, 0, 2, "", 1, false},
               {2, 0, 2, "10.0.0." + std::string(43, '0') + "1", 1, false}};
  for (auto each : cases) {
    error_ = kUntouched;
    EXPECT_EQ(
        MPI_A_SetRoutingData(id_, each.slot, each.rack, each.station, each.ip.data(), 0, each.subnet, false, &error_),
        each.accepted);
    EXPECT_EQ(error_, each.accepted ? kUntouched : 510);
    EXPECT_EQ(findInstance(id_)->RoutingZiel.ZielBaugruppeSlotNr, 31);
  }

  error_ = kUntouched;
  EXPECT_FALSE(MPI_A_SetRoutingData(-1, 2, 0, 5, nullptr, 1, 0, true, &error_));
  EXPECT_TRUE(MPI_A_SetRoutingData(id_, 2, 0, 5, nullptr, 1, 0, true, &error_));
  EXPECT_EQ(error_, kUntouched);
  EXPECT_EQ(findInstance(id_)->RoutingZiel.ZielBaugruppeMPI_DP_Adresse, 5);
  EXPECT_STREQ(findInstance(id_)->RoutingZiel.ZielBaugruppeIPAdresseStr, "");
}

TEST_F(Flat, IsoOnTcpHasNoAccessibleNodes) {
  create();
  std::int32_t stations[255];
  std::int32_t count = 7;
  EXPECT_FALSE(MPI6_GetAccessibleNodes(id_, stations, &count, &error_));
  EXPECT_EQ(error_, 590);
  EXPECT_EQ(count, 7);
  EXPECT_FALSE(MPI6_GetAccessibleNodes(-1, stations, &count, &error_));
  EXPECT_EQ(error_, 509);
  EXPECT_EQ(count, 0);
}

TEST_F(Flat, TheIdSelectsTheTableOfErrorTexts) {
  create();
  char text[MPI_A_ERROR_TEXT_SIZE] = "untouched";
  EXPECT_FALSE(MPI_A_GetDLLErrorEng(id_ + 1, text, 605));
  MPI_V2_MPI_GetDLLError(-1, text, 509);
  EXPECT_STREQ(text, "untouched");

  ASSERT_TRUE(MPI_A_GetDLLErrorEng(-1, text, 605));
  EXPECT_STREQ(text, "Action cancelled by user!");
  ASSERT_TRUE(MPI_A_GetDLLErrorEng(id_, text, 605));
  EXPECT_STREQ(text, "Error number is unknown!");
  ASSERT_TRUE(MPI_A_GetDLLError(id_, text, 605));
  EXPECT_STREQ(text, "Aktion von Benutzer abgebrochen!");
  ASSERT_TRUE(MPI_A_GetDLLErrorEng(-1, text, 610));
  EXPECT_THAT(text, testing::EndsWith("once more."));
  MPI_V2_MPI_GetDLLError(id_, text, 581);
  EXPECT_STREQ(text, "Unknown Errorcode: 0x0245");
}

TEST_F(Flat, AnEventWithoutATextEmptiesTheBuffer) {
  char text[MPI_V2_TEXT_SIZE];
  EXPECT_EQ(MPI_V2_MPI_GetEreignisStr(0x8A45, text, 1), 1);
  EXPECT_THAT(text, HasSubstr("fuse"));
  EXPECT_EQ(MPI_V2_MPI_GetEreignisStr(0x8A45, text, 0), 0);
  EXPECT_STREQ(text, "");
}

TEST_F(FlatIso, AClosedTraceTakesNothingMore) {
  test::TempFolder folder;
  folder.enter();
  ASSERT_TRUE(MPI6_OpenTcpIp(&id_, address_.data(), 2, &error_));
  ASSERT_EQ(MPI_A_TraceFileOeffnen(id_), 1);
  ASSERT_EQ(MPI_A_TraceFileSchliessen(id_), 1);
  const std::filesystem::path file = platform::hostPath("C:\\TRACE_S7_" + std::to_string(id_) + ".TXT");
  const auto size = std::filesystem::file_size(file);

  ASSERT_TRUE(MPI6_ConnectToPLC(id_, 2, &error_));
  ASSERT_TRUE(MPI6_CloseCommunication(id_, &error_));
  EXPECT_EQ(std::filesystem::file_size(file), size);
  std::filesystem::remove(file);
}

TEST_F(FlatIso, TheTraceShowsTheSessionAndEndsWithTheConnection) {
  test::TempFolder folder;
  folder.enter();
  ASSERT_TRUE(MPI6_OpenTcpIp(&id_, address_.data(), 2, &error_));
  ASSERT_EQ(MPI_A_TraceFileOeffnen(id_), 1);
  ASSERT_TRUE(MPI6_ConnectToPLC(id_, 2, &error_));
  char hint[] = "100%s connected";
  MPI_V2_MPI_WriteHintInTraceDatei(id_, hint);
  ASSERT_TRUE(MPI6_CloseCommunication(id_, &error_));
  EXPECT_EQ(MPI_A_TraceFileOeffnen(id_), 0);

  const std::filesystem::path file = platform::hostPath("C:\\TRACE_S7_" + std::to_string(id_) + ".TXT");
  std::string text;
  std::getline(std::ifstream{file}, text, '\0');
  std::filesystem::remove(file);
  EXPECT_THAT(text, HasSubstr("RFC  IP: " + address_));
  EXPECT_THAT(text, HasSubstr("PC: 03  00  00  16  11  E0"));
  EXPECT_THAT(text, HasSubstr("AG: 03  00  00  16  11  D0"));
  EXPECT_THAT(text, HasSubstr("\n100%s connected\n"));
  EXPECT_THAT(text, HasSubstr("Ende der Protokollierung"));
}

}  // namespace
}  // namespace tq4
