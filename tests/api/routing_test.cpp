#include <gmock/gmock.h>

#include <algorithm>
#include <string>
#include <tuple>

#include "harness/temp_folder.h"
#include "platform/ini_file.h"
#include "tq4/mpi_v2.h"

namespace tq4 {
namespace {

auto fields(const MPI_DLL_ROUTING_STRUCT& r) {
  return std::tuple{+r.ZielBaugruppeSlotNr,
                    +r.ZielBaugruppeRackNr,
                    +r.ZielBaugruppeMPI_DP_Adresse,
                    std::string{r.ZielBaugruppeIPAdresseStr},
                    +r.ZielNetzSubnetzIDHigh,
                    +r.ZielNetzSubnetzIDLow,
                    +r.ZielNetzIstMPI_DP};
}

class RoutingFile : public testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(MPI_V2_MPIRoutingStructInDateiSchreiben(&stored_, 1, file_.data(), nullptr)); }

  void set(const std::string& key, const std::string& value) {
    ASSERT_TRUE(platform::writeIniValue(file_, "MPI_ROUTING_SEKTION", "MPI_Routing_" + key, value));
  }
  bool read(std::string section = "") {
    return MPI_V2_MPIRoutingStructAusDateiLesen(&read_, &useRouting_, file_.data(), section.data());
  }

  test::TempFolder folder_;
  std::string file_ = folder_.file("routing.ini");
  MPI_DLL_ROUTING_STRUCT stored_{3, 1, 126, "10.0.0.7", 65535, 0x1234, 0};
  MPI_DLL_ROUTING_STRUCT read_{9, 9, 9, "stale", 9, 9, 9};
  unsigned char useRouting_ = 9;
};

TEST_F(RoutingFile, GivesBackWhatWasStoredInEachSection) {
  MPI_DLL_ROUTING_STRUCT other{2, 0, 4, "", 1, 65535, 1};
  std::string section = "Line 2";
  ASSERT_TRUE(MPI_V2_MPIRoutingStructInDateiSchreiben(&other, 0, file_.data(), section.data()));

  std::fill(std::begin(read_.ZielBaugruppeIPAdresseStr), std::end(read_.ZielBaugruppeIPAdresseStr), '1');
  ASSERT_TRUE(read());  // which resets an unterminated record first
  EXPECT_EQ(fields(read_), fields(stored_));
  EXPECT_EQ(useRouting_, 1);
  ASSERT_TRUE(read(section));
  EXPECT_EQ(fields(read_), fields(other));
  EXPECT_EQ(useRouting_, 0);
}

TEST_F(RoutingFile, AValueOutOfRangeKeepsItsResetValue) {
  set("ZielBaugruppeSlotNr", "33");
  set("ZielBaugruppeRackNr", "-1");
  set("ZielBaugruppeMPI_DP_Adresse", "127");
  set("ZielNetzSubnetzIDHigh", "65536");
  set("ZielNetzSubnetzIDLow", "4294967297");
  set("ZielNetzIstMPI_DP", "2");
  set("RoutingVerwenden", "2");
  for (const std::string& ip : {std::string{"0.0.0.0"}, std::string{"plc"}, "10.0.0." + std::string(43, '0') + "7"}) {
    set("ZielBaugruppeIPAdresseStr", ip);
    ASSERT_TRUE(read());
    EXPECT_EQ(fields(read_), fields({0, 0, 0, "", 0, 0, 1})) << ip;
    EXPECT_EQ(useRouting_, 0);
  }
}

TEST_F(RoutingFile, ReadingEndsAtAMissingKey) {
  set("ZielNetzSubnetzIDLow", "");
  EXPECT_FALSE(read());
  EXPECT_EQ(fields(read_), fields({3, 1, 126, "10.0.0.7", 65535, 0, 1}));
  EXPECT_EQ(useRouting_, 0);
}

TEST_F(RoutingFile, ARackThatWouldReachAnotherCpuEndsTheReading) {
  for (const char* rack : {"8", "9", "33"}) {
    set("ZielBaugruppeRackNr", rack);
    EXPECT_FALSE(read()) << rack;
    EXPECT_EQ(fields(read_), fields({3, 0, 0, "", 0, 0, 1})) << rack;
    EXPECT_EQ(useRouting_, 0);
  }
  set("ZielBaugruppeRackNr", "7");
  ASSERT_TRUE(read());
  EXPECT_EQ(fields(read_), fields({3, 7, 126, "10.0.0.7", 65535, 0x1234, 0}));
}

TEST_F(RoutingFile, WritingReportsAFileThatCannotBeCreated) {
  std::string nowhere = folder_.file("missing/routing.ini");
  EXPECT_FALSE(MPI_V2_MPIRoutingStructInDateiSchreiben(&stored_, 1, nowhere.data(), nullptr));
}

TEST(RoutingRecord, IsCopiedOnlyWhenItsTextEndsAndItsConnectionExists) {
  MPI_DLL_ROUTING_STRUCT source{3, 1, 5, "10.0.0.7", 6, 7, 0};
  MPI_DLL_ROUTING_STRUCT copy{};
  EXPECT_FALSE(MPI_V2_MPIRoutingStructKopieren(-1, &copy, &source));
  EXPECT_EQ(fields(copy), fields({}));
  ASSERT_TRUE(MPI_V2_MPIRoutingStructKopieren(&copy, &source));
  EXPECT_EQ(fields(copy), fields(source));

  std::fill(std::begin(source.ZielBaugruppeIPAdresseStr), std::end(source.ZielBaugruppeIPAdresseStr), '1');
  EXPECT_FALSE(MPI_V2_MPIRoutingStructKopieren(&copy, &source));
  EXPECT_STREQ(copy.ZielBaugruppeIPAdresseStr, "10.0.0.7");
  ASSERT_TRUE(MPI_V2_MPI_ResetMPIRoutingStruct(&source));
  EXPECT_EQ(fields(source), fields({0, 0, 0, "", 0, 0, 1}));
}

}  // namespace
}  // namespace tq4
