#include "api/services.h"
#include "harness/temp_folder.h"

namespace tq4::test {
namespace {

using Bus = NETLINKPRO_BUS_PARAM_STRUCT;
using testing::ElementsAre;

std::vector<TQ4_ULONG> fieldsOf(const Bus& bus) {
  return {bus.TSlot, bus.Max_Tsdr,   bus.Min_Tsdr, bus.TSet,      bus.Tqui,
          bus.Gap,   bus.RetryLimit, bus.Ttr,      bus.Busprofil, bus.Baudrate};
}

TEST(BusParameters, SurviveTheirFile) {
  const TempFolder folder;
  Name file{folder.file("bus.ini")};
  Bus written{65535, 2, 3, 255, 5, 6, 7, 0xFFFFFFFF, 1, 0};
  Bus read{};
  ASSERT_TRUE(MPI_V2_NetLinkPro_BusParamStructInDateiSchreiben(&written, file, Name{"Line 1"}));
  ASSERT_TRUE(MPI_V2_NetLinkPro_BusParamStructAusDateiLesen(&read, file, Name{"Line 1"}));
  EXPECT_EQ(fieldsOf(read), fieldsOf(written));
  EXPECT_THAT(folder.readText("bus.ini"), testing::HasSubstr("NetLinkPro_Max_Tsdr=2"));

  EXPECT_FALSE(MPI_V2_NetLinkPro_BusParamStructInDateiSchreiben(&written, Name{folder.file("no/bus.ini")}, Name{"A"}));
}

TEST(BusParameters, KeepTheirDefaultsWhereTheFileHasNothingValid) {
  const TempFolder folder;
  Name file{folder.writeText("bus.ini",
                             "[A]\nNetLinkPro_TSlot=0\nNetLinkPro_Max_Tsdr=-5\nNetLinkPro_Busprofil=2\n"
                             "NetLinkPro_Gap=258 times\nNetLinkPro_Baudrate=-1\n")};
  Bus read{};
  EXPECT_TRUE(MPI_V2_NetLinkPro_BusParamStructAusDateiLesen(&read, file, Name{"A"}));
  EXPECT_THAT(fieldsOf(read), ElementsAre(415, 400, 20, 12, 0, 2, 2, 18176, 0, 2));
}

TEST(BusParameters, HaveStandardValuesOnlyForTheRatesOfTheirProfile) {
  std::vector<int> dp;
  std::vector<int> mpi;
  Bus bus{};
  for (unsigned char code = 0; code < 16; ++code) {
    if (MPI_V2_NetLinkPro_BusParamStructEinstellenStdWerte_DP(&bus, code)) {
      dp.push_back(bus.Baudrate);
    }
    if (MPI_V2_NetLinkPro_BusParamStructEinstellenStdWerte_MPI(&bus, code)) {
      mpi.push_back(bus.Baudrate);
    }
  }
  EXPECT_THAT(dp, ElementsAre(0, 1, 2, 3, 4, 5, 6, 9, 10, 11));
  EXPECT_THAT(mpi, ElementsAre(1, 2, 4, 9, 10, 11));
  EXPECT_THAT(fieldsOf(bus), ElementsAre(1000, 400, 20, 12, 9, 10, 4, 34304, 0, 11));
  EXPECT_FALSE(MPI_V2_NetLinkPro_BusParamStructReset(nullptr));
  EXPECT_FALSE(MPI_V2_NetLinkPro_BusParamStructKopieren(&bus, nullptr));
}

}  // namespace
}  // namespace tq4::test
