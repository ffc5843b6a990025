// Which transport offers which service. No device is needed: an offered service fails at its link, the others earlier.
#include <functional>
#include <set>

#include "api/services.h"

namespace tq4::test {
namespace {

using Kinds = std::set<int>;

const Kinds kAllWithServices{TQ4_PC_ADAPTER, TQ4_NETLINK,     TQ4_BRENTA_SERIAL,
                             TQ4_ISO_ON_TCP, TQ4_NETLINK_PRO, TQ4_S7ONLINE};
const Kinds kAllButBrenta{TQ4_PC_ADAPTER, TQ4_NETLINK, TQ4_ISO_ON_TCP, TQ4_NETLINK_PRO, TQ4_S7ONLINE};

struct Offer {
  const char* name;
  Kinds kinds;
  std::function<short(int id, short* error)> call;
};

template <typename... Parameters, typename... Arguments>
auto with(short (*function)(int, Parameters...), Arguments... arguments) {
  return [=](int id, short* error) { return function(id, arguments..., error); };
}

TEST(Offers, EachKindHasItsServicesAndNoOthers) {
  const FakeClock clock;
  sim::Buffer block = sim::makeBlock({sim::BlockType::DB, 1}, pattern(100));
  sim::Buffer blockId = hex("'0A00001'");
  sim::Buffer item = hex("10 02 0001 0000 83 000000");
  sim::Buffer request = hex("00 0C 0000 0000  32 07 0000 0000 0008 0004  000112 04 11 41 0E 00  0A 00 0000");
  sim::Buffer room(9000);
  unsigned char* const answer = room.data();
  std::string name = "DB1";
  const auto requestSize = static_cast<short>(request.size());
  constexpr unsigned char kOne = 1;
  constexpr unsigned short kSize = 500;
  short length = 0;
  unsigned short word = 0;
  TQ4_ULONG dword = 0;
  int flag = 0;

  const Offer offers[] = {
      {"stop", kAllWithServices, MPI_V2_MPI_Stop},
      {"warm restart", kAllWithServices, MPI_V2_MPI_Neustart},
      {"hot restart", kAllWithServices, MPI_V2_MPI_Wiederanlauf},
      {"memory reset", kAllWithServices, MPI_V2_MPI_AGUrloeschen},
      {"compress", kAllWithServices, MPI_V2_MPI_AGKomprimieren},
      {"RAM to ROM", kAllWithServices, MPI_V2_MPI_RamNachRomUebertragen},
      {"password", kAllWithServices, with(MPI_V2_MPI_PasswortUebergeben, answer, &flag)},
      {"read clock", kAllWithServices, with(MPI_V2_MPI_UhrzeitAuslesen, answer)},
      {"set clock", kAllWithServices, with(MPI_V2_MPI_UhrzeitUebergeben, answer)},
      {"block counts", kAllWithServices, with(MPI_V2_MPI_AnzahlBausteineImAGAbfragen, answer, &length)},
      {"block list", kAllWithServices, with(MPI_V2_MPI_BausteineEinesTypsImAGAbfragen, answer, kSize, &length)},
      {"delete", kAllWithServices, with(MPI_V2_MPI_BausteinImAGLoeschen, answer, blockId.data())},
      {"block stack", kAllWithServices, with(MPI_V2_MPI_BStackDatenAbrufen, answer, &length)},
      {"interrupt stack", kAllWithServices, with(MPI_V2_MPI_UStackDatenAbrufen, answer, kOne, &length)},
      {"local data", kAllWithServices, with(MPI_V2_MPI_LStackDatenAbrufen, answer, kOne, kOne, &length)},
      {"status", kAllWithServices,
       with(MPI_V2_MPI_StatusVariableSingleShot, request.data(), answer, requestSize, &length)},
      {"control", kAllWithServices,
       with(MPI_V2_MPI_SteuernVariableSingleShot, request.data(), answer, requestSize, &length)},
      {"end job", kAllWithServices, with(MPI_V2_MPI_AuftragBeenden1, &word)},
      {"upload", kAllWithServices, with(MPI_V2_MPI_BausteinEmpfangen, blockId.data(), answer, &word, kSize)},
      {"download", kAllWithServices, with(MPI_V2_MPI_BausteinInAGUebertragen, block.data(), name.data())},
      {"memory card", kAllWithServices, with(MPI_V2_MPI_BausteineInEEPROMSenden, block.data(), TQ4_ULONG{100})},
      {"long upload", kAllButBrenta, with(MPI_V2_MPI_BausteinEmpfangen_Long, blockId.data(), answer, &dword, kSize)},
      {"long download", kAllButBrenta, with(MPI_V2_MPI_BausteinInAGUebertragen_Long, block.data(), name.data())},
      {"read variables", kAllButBrenta, with(MPI_V2_OP_Protokoll_Daten_Lesen, item.data(), kOne, answer, &word)},
      {"announce job", {TQ4_PC_ADAPTER}, MPI_V2_MPI_AuftragAnkuendigen},
      {"disable job", {TQ4_PC_ADAPTER}, with(MPI_V2_MPI_AuftragBeenden2, &word)},
      {"recover", {TQ4_PC_ADAPTER}, MPI_V2_MPI_FehlerBeseitigenMitKomuAufbau},
      {"setup", {TQ4_PC_ADAPTER, TQ4_ISO_ON_TCP, TQ4_USB_CABLE, TQ4_NETLINK_PRO}, MPI_V2_MPI_PDUFestlegen},
  };

  // With an unknown kind on either side.
  for (unsigned short kind = TQ4_PC_ADAPTER - 1; kind <= TQ4_S7ONLINE + 1; ++kind) {
    int id = -1;
    ASSERT_TRUE(MPI_V2_NeueInstanzAnlegen(&id, kind));
    for (const Offer& offer : offers) {
      const Outcome outcome = outcomeOf([&](short* error) { return offer.call(id, error); });
      EXPECT_EQ(outcome != kNotOffered, offer.kinds.contains(kind)) << offer.name << " over kind " << kind;
      EXPECT_NE(outcome, kDone) << offer.name << " over kind " << kind;
    }
    MPI_V2_InstanzLoeschen(id);
  }
}

}  // namespace
}  // namespace tq4::test
