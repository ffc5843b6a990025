// The connect requests carry slot + 32 x rack in one byte, so a larger rack or slot would reach another CPU.
#include <functional>
#include <map>

#include "api/services.h"
#include "core/instances.h"

namespace tq4::test {
namespace {

TEST_P(Services, ARackOrSlotThatWouldReachAnotherCpuIsRefusedBeforeAnythingIsSent) {
  MPI_DLL_ROUTING_STRUCT target{3, 1, 5, "", 1, 2, 1};
  ASSERT_TRUE(MPI_V2_MPIRoutingStructUebernehmen(id, &target));
  const unsigned short alive = MPI_V2_GetKommunikationAlive(id);

  using Entry = std::function<int(int rack, int slot, short* error)>;
  const auto connect = [&](bool routing) -> Entry {
    return [=, this](int rack, int slot, short* error) {
      return MPI_V2_KommunikationZumAGAufbauen(id, 2, error, rack, slot, routing);
    };
  };
  const auto resetCounters = [&](bool routing) -> Entry {
    return [=, this](int rack, int slot, short* error) {
      return MPI_V2_MPI_AktionszaehlerRuecksetzen(id, error, rack, slot, routing);
    };
  };
  const Entry openIso = [&](int rack, int slot, short* /*error*/) {
    return MPI_V2_VerbindungZuCPAufbauen_ZRT_RFC1006(id, Name{"127.0.0.1"}, slot, rack);
  };
  const Entry takeTarget = [&](int rack, int slot, short* /*error*/) {
    MPI_DLL_ROUTING_STRUCT other{static_cast<unsigned char>(slot), static_cast<unsigned char>(rack), 9, "", 7, 7, 1};
    return MPI_V2_MPIRoutingStructUebernehmen(id, &other) ? 0 : 510;
  };

  const struct {
    const char* entry;
    Entry call;
    int rack, slot;
  } cases[] = {
      {"connect", connect(false), 8, 2},
      {"connect", connect(false), 9, 2},
      {"connect", connect(false), 0, 32},
      {"routed connect", connect(true), 8, 2},
      {"routed connect", connect(true), 0, 32},
      {"counter reset", resetCounters(false), 8, 2},
      {"counter reset", resetCounters(false), 0, 32},
      {"routed counter reset", resetCounters(true), 9, 0},
      {"ISO-on-TCP open", openIso, 8, 2},
      {"ISO-on-TCP open", openIso, 0, 32},
      {"ISO-on-TCP open", openIso, -1, 2},
      {"ISO-on-TCP open", openIso, 0, -1},
      {"routing target", takeTarget, 8, 2},
      {"routing target", takeTarget, 0, 32},
  };
  for (const auto& [entry, call, rack, slot] : cases) {
    EXPECT_EQ(outcomeOf([&](short* error) { return call(rack, slot, error); }), (Outcome{510, kUntouched}))
        << entry << " to rack " << rack << ", slot " << slot;
  }
  EXPECT_EQ(MPI_V2_GetKommunikationAlive(id), alive);
  EXPECT_EQ(+findInstance(id)->RoutingZiel.ZielNetzSubnetzIDLow, 2);

  EXPECT_EQ(call(MPI_V2_MPI_AGKomprimieren), kDone);  // still connected
  MPI_DLL_ROUTING_STRUCT largest{31, 7, 5, "", 1, 2, 1};
  EXPECT_TRUE(MPI_V2_MPIRoutingStructUebernehmen(id, &largest));
}

// Such a text would otherwise open, and fail only at the connect.
TEST_P(Services, AnOpenerRefusesAnIpTextThatNamesNoHostAndKeepsTheConnectionItHas) {
  const std::map<unsigned short, std::function<int(char* ip)>> openers{
      {TQ4_ISO_ON_TCP, [this](char* ip) { return MPI_V2_VerbindungZuCPAufbauen_ZRT_RFC1006(id, ip, 2, 0); }},
      {TQ4_NETLINK, [this](char* ip) { return MPI_V2_VerbindungZuNetLinkAufbauen(id, ip); }},
      {TQ4_NETLINK_PRO, [this](char* ip) { return MPI_V2_VerbindungZuNetLinkProAufbauen(id, ip); }},
  };
  const auto open = openers.find(GetParam().kind);
  if (open == openers.end()) {
    GTEST_SKIP() << "its opener takes no IP text";
  }
  const unsigned short alive = MPI_V2_GetKommunikationAlive(id);
  for (const char* text :
       {"300.1.1.1", "300.001.1.1", "10.0.0.-1", "10.0.1", "0.0.0.0", "255.255.255.255", "localhost", ""}) {
    EXPECT_EQ(open->second(Name{text}), 510) << text;
  }
  EXPECT_EQ(MPI_V2_GetKommunikationAlive(id), alive);
  EXPECT_EQ(call(MPI_V2_MPI_AGKomprimieren), kDone);
}

}  // namespace
}  // namespace tq4::test
