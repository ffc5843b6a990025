#include "transport/gateway/network/adapters.h"

#include <gtest/gtest.h>

namespace tq4::network {
namespace {

using platform::MacAddress;

const std::vector<platform::NetworkAdapter> kAdapters{
    {"{AAAA}", "", {1}, {{0, 0, 0, 0}}},
    {"{BBBB}", "Plant", {2}, {{0, 0, 0, 0}, {10, 0, 0, 1}, {10, 0, 1, 1}}},
};

TEST(Adapters, ACaptureDeviceNamesItsAdapter) {
  char text[16] = "stale";
  EXPECT_TRUE(Netz_GetIPAdresseVonNetAdapter(kAdapters, "\\Device\\NPF_{BBBB}", text));
  EXPECT_STREQ(text, "0.0.0.0");
  EXPECT_FALSE(Netz_GetIPAdresseVonNetAdapter(kAdapters, "{bbbb}", text));
  EXPECT_STREQ(text, "");
  EXPECT_EQ(Netz_GetMacAdresseVonNetAdapter(kAdapters, "other", "\\Device\\NPF_{BBBB}"), MacAddress{2});
  EXPECT_FALSE(Netz_GetNetAdapterBeschreibungZuName(kAdapters, "\\Device\\NPF_{BBBB}", text));
}

TEST(Adapters, AnEmptyTextMatchesNothing) {
  EXPECT_EQ(Netz_GetMacAdresseVonNetAdapter(kAdapters, "Plant", ""), MacAddress{2});
  EXPECT_EQ(Netz_GetMacAdresseVonNetAdapter(kAdapters, "", "{BBBB}"), MacAddress{2});
  EXPECT_EQ(Netz_GetMacAdresseVonNetAdapter(kAdapters, "", ""), std::nullopt);
}

TEST(Adapters, OnlyAddressesOfAHostAreValid) {
  MPI_DLL_NETZWERK_ADAPTER_STRUCT first{};
  EXPECT_EQ(Netz_GetAnzahlNetAdapterMitGueltigerIP(kAdapters), 2);
  EXPECT_TRUE(Netz_GetErstenNetAdapterImPCMitGueltigerIP(kAdapters, first.name, first.description, first.ipAddress));
  EXPECT_EQ((std::vector<std::string>{first.name, first.description, first.ipAddress}),
            (std::vector<std::string>{"{BBBB}", "Plant", "10.0.0.1"}));
  EXPECT_FALSE(Netz_GetErstenNetAdapterImPCMitGueltigerIP(AdapterList{kAdapters}.first(1), first.name,
                                                          first.description, first.ipAddress));
  EXPECT_EQ(std::string{first.name} + first.description + first.ipAddress, "");
}

TEST(Adapters, TheListEndsWithTheHostsRecords) {
  MPI_DLL_NETZWERK_ADAPTER_STRUCT record{};
  std::vector<MPI_DLL_NETZWERK_ADAPTER_STRUCT*> records(TQ4_MAX_NETWORK_ENTRIES, &record);
  EXPECT_EQ(Netz_GetNetAdapterImPC(std::vector(100, kAdapters[1]), records.data()), TQ4_MAX_NETWORK_ENTRIES);
  records[3] = nullptr;
  EXPECT_EQ(Netz_GetNetAdapterImPC(kAdapters, records.data()), 3);
  EXPECT_STREQ(record.ipAddress, "10.0.0.1");
}

}  // namespace
}  // namespace tq4::network
