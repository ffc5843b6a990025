// Every export is called with an unknown id, and with each of its pointers null in turn. The arguments are made from
// the function's type, so a new export joins as soon as its name is in exports.txt.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstring>
#include <list>
#include <map>
#include <set>

#include "gsd/host.h"
#include "harness/rig.h"
#include "tq4/flat.h"
#include "tq4/mpi_qrx.h"
#include "tq4/mpi_v2.h"
#include "tq4/panotest.h"

#ifdef _WIN32
#include "platform/adapters.h"
#else
#include "harness/private_network.h"
#endif

namespace tq4::test {
namespace {

constexpr std::size_t kNone = SIZE_MAX;
constexpr int kBadArgument = 510;

// The arguments of one call: all pointers but one lead to more zeros than any export needs.
class Arguments {
 public:
  Arguments(int id, int number, std::size_t nullPosition, GsdRecord* gsd)
      : id_{id}, number_{number}, nullPosition_{nullPosition}, gsd_{gsd} {}

  template <class Type>
  Type at(std::size_t position) {
    if constexpr (std::is_same_v<Type, char>) {
      return 'M';
    } else if constexpr (std::is_pointer_v<Type>) {
      return position == nullPosition_ ? nullptr : valid(Type{});
    } else {
      return static_cast<Type>(std::is_same_v<Type, int> && position == 0 ? id_ : number_);
    }
  }

  // Some exports return 0 and refuse through their error word, which is one of the shorts.
  [[nodiscard]] bool holdRefusal() const {
    return std::any_of(shorts_.begin(), shorts_.end(), [](const short* word) { return *word == kBadArgument; });
  }

 private:
  static constexpr std::size_t kBufferSize = 32'000;
  static constexpr std::size_t kListSize = 1000;

  void* buffer() { return buffers_.emplace_back(kBufferSize).data(); }

  template <class Pointee>
  Pointee* valid(Pointee*) {
    return static_cast<Pointee*>(buffer());
  }
  template <class Pointee>
  Pointee** valid(Pointee**) {
    auto** list = static_cast<Pointee**>(buffer());
    std::fill_n(list, kListSize, valid(static_cast<Pointee*>(nullptr)));
    return list;
  }
  // Good as the name of a block and of a file.
  char* valid(char*) { return std::strcpy(static_cast<char*>(buffer()), "DB1"); }
  short* valid(short*) { return shorts_.emplace_back(static_cast<short*>(buffer())); }
  const char* valid(const char*) { return "DB1"; }
  GsdRecord* valid(GsdRecord*) { return gsd_; }
  static TQ4_PROGRESS_CALLBACK valid(TQ4_PROGRESS_CALLBACK) {
    return [](TQ4_ULONG) {};
  }

  int id_;
  int number_;
  std::size_t nullPosition_;
  GsdRecord* gsd_;
  std::vector<short*> shorts_;
  std::list<std::vector<std::byte>> buffers_;
};

struct Export {
  std::string_view name;
  bool takesId;
  bool givesBool;
  std::vector<bool> isPointer;
  // A pointer counts as a bool, and no result at all as false.
  std::function<int(Arguments&)> call;
};

template <class Result, class... Parameters, std::size_t... positions>
int callWith(Result (*function)(Parameters...), [[maybe_unused]] Arguments& arguments,
             std::index_sequence<positions...>) {
  if constexpr (std::is_void_v<Result>) {
    function(arguments.at<Parameters>(positions)...);
    return 0;
  } else {
    using Plain = std::conditional_t<std::is_pointer_v<Result>, bool, Result>;
    return static_cast<Plain>(function(arguments.at<Parameters>(positions)...));
  }
}

template <class Result, class... Parameters>
Export describe(std::string_view name, Result (*function)(Parameters...), bool takesId = false) {
  return {name,
          takesId,
          !std::is_integral_v<Result> || std::is_same_v<Result, bool>,
          {std::is_pointer_v<Parameters>...},
          [function](Arguments& arguments) {
            return callWith(function, arguments, std::index_sequence_for<Parameters...>{});
          }};
}

template <class Result, class... Parameters>
Export describe(std::string_view name, Result (*function)(int, Parameters...)) {
  return describe(name, function, true);
}

std::vector<Export> allExports() {
  std::vector<Export> all;
#define EXPORT(name) all.push_back(describe(#name, name));
#include "exports.inc"
  // Of the two overloads, the list has brought the one with an id.
  using Routing = MPI_DLL_ROUTING_STRUCT*;
  all.push_back(describe("MPI_V2_MPIRoutingStructKopieren",
                         static_cast<bool (*)(Routing, Routing)>(MPI_V2_MPIRoutingStructKopieren)));
  return all;
}

// ---- What the types do not tell

// The positions, from 0, of the pointers that may be null.
const std::map<std::string_view, std::set<std::size_t>> kOptionalPointers{
    {"GSD_AllePrmTextTextAngabeStructLoeschen", {0, 1}},
    {"GSD_GSDDateiInVerwaltungsStructEinlesen", {1}},
    {"GSD_GSDDateiVerwaltungsStrukturLoeschen", {0}},
    {"MPI6_CloseCommunication", {1}},
    {"MPI6_SetRoutingData", {4, 8}},
    {"MPI_A_KommuBeenden", {1}},
    {"MPI_A_SetRoutingData", {4, 8}},
    {"MPI_V2_MPIRoutingStructAusDateiLesen", {3}},
    {"MPI_V2_MPIRoutingStructInDateiSchreiben", {3}},
    {"MPI_V2_MPI_BausteinVorhanden", {3}},
    {"MPI_V2_MPI_DateiInEEPROMSenden", {6, 7, 8, 9}},
    {"MPI_V2_MPI_GetAnzErwarteteBytesAusKennung", {1}},
    {"MPI_V2_MPI_GetAnzErwarteteBytesAusKennung_Neu", {1}},
    {"MPI_V2_MPI_ProjektInMMCSenden", {4, 5, 6, 7}},
    {"MPI_V2_MPI_SDB32769EmpfangenUndAlsDateiAblegen", {3}},
    {"MPI_V2_NetLinkPro_NetLinkPasswortSetzen_UDP", {2}},
    {"MPI_V2_NetLink_DPDatenUploadAusfuehren", {2}},
    {"MPI_V2_NetLink_GetFirmwareVersion", {2}},
    {"MPI_V2_NetLink_KonfigurationsDownloadAusfuehren", {3}},
    {"MPI_V2_NetLink_TCPIPUploadAusfuehren", {2}},
    {"MPI_V2_USB_SchnittstelleOeffnen", {1}},
};

// Their first int is a value, or -1 has a meaning, or they always report success.
const std::set<std::string_view> kNeedNoKnownId{"MPI_A_DIntToByteBuffer",   "MPI_A_DIntToWordBuffer",
                                                "MPI_A_GetDLLError",        "MPI_A_GetDLLErrorEng",
                                                "MPI_A_SetReadDBCancelVar", "MPI_A_TraceFileSchliessen"};

// Parts of the names of exports that fail with a number 0.
constexpr std::string_view kZeroIsFailure[] = {
    "Auswerten",         "StructAnlegen",    "StructKopieren",       "StructLoeschen",   "Kennung",
    "_KannCPU",          "GetAnzByteFuer",   "GetEreignisStr",       "TraceFileOeffnen", "CloseS7online",
    "BausteinVorhanden", "ArrayToWordArray", "BefehlZusammenstellen"};

bool isOptional(const Export& function, std::size_t position) {
  return kOptionalPointers.contains(function.name) && kOptionalPointers.at(function.name).contains(position);
}

bool isFailure(const Export& function, int result) {
  if (result == 0 && !function.givesBool) {
    return std::any_of(std::begin(kZeroIsFailure), std::end(kZeroIsFailure),
                       [&](std::string_view part) { return function.name.find(part) != std::string_view::npos; });
  }
  constexpr int kUnknownIdAsWord = 0x8000;
  return result <= 0 || result == kBadArgument || result >= kUnknownIdAsWord;
}

// Searches, pings and openers have nowhere to go from here, should one of them set out.
#ifdef _WIN32
// Windows has no network namespaces, so the sweep runs only where the PC has no adapter but loopback, as under
// tests/with_wine. An empty list may come as none.
class Isolated : public testing::Test {
 protected:
  void SetUp() override {
    const auto adapters = platform::networkAdapters();
    if (adapters && !adapters->empty()) {
      GTEST_SKIP() << "This PC has a network adapter: " << adapters->front().description;
    }
  }
};
#else
using Isolated = PrivateNetworkTest;
#endif

class BadArguments : public Isolated {
 protected:
  // As counts, sizes and addresses: whichever gets further into an export.
  static constexpr int kNumbers[] = {1, 1000};

  int call(const Export& function, int id, int number, std::size_t nullPosition) {
    TempFolder folder;
    folder.enter();
    Arguments arguments{id, number, nullPosition, gsd_.get()};
    const int result = function.call(arguments);
    return result == 0 && arguments.holdRefusal() ? kBadArgument : result;
  }

 private:
  LoadedGsd gsd_ = loadGsd("#Profibus_DP\nVendor_Name=\"V\"\nModule=\"M\" 0x10\nEndModule\n");
};

TEST_F(BadArguments, EveryExportRefusesAnUnknownId) {
  int deleted = -1;
  ASSERT_TRUE(MPI_V2_NeueInstanzAnlegen(&deleted, TQ4_ISO_ON_TCP));
  ASSERT_TRUE(MPI_V2_InstanzLoeschen(deleted));

  for (const Export& function : allExports()) {
    for (const int id : {deleted, -1, 100, INT_MIN, INT_MAX}) {
      if (function.takesId) {
        const int result = call(function, id, 1, kNone);
        EXPECT_TRUE(isFailure(function, result) || kNeedNoKnownId.contains(function.name))
            << function.name << " gave " << result << " for id " << id;
      }
    }
  }
}

TEST_F(BadArguments, EveryExportRefusesANullPointerBeforeItTouchesTheCpu) {
  for (const Export& function : allExports()) {
    std::optional<Station> station;
    for (std::size_t position = 0; position < function.isPointer.size(); ++position) {
      if (!function.isPointer[position]) {
        continue;
      }
      SCOPED_TRACE(testing::Message{} << function.name << ", parameter " << position);
      for (const int number : kNumbers) {
        const int id = !function.takesId ? -1 : (station ? *station : station.emplace(isoTransport())).id();
        const int result = call(function, id, number, position);
        if (isOptional(function, position)) {
          station.reset();
        } else {
          EXPECT_TRUE(isFailure(function, result)) << "gave " << result;
          EXPECT_TRUE(!station || station->cpu.received().empty()) << "touched the CPU";
        }
      }
    }
  }
}

}  // namespace
}  // namespace tq4::test
