// The cost of reading a GSD file grows in line with the file: `ratio` should stay near 10, and must stay below 15.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>

#include "gsd/host.h"

namespace {

using namespace tq4::test;
using Seconds = std::chrono::duration<double>;

// As in the largest files of real stations: about half as many definitions as modules.
std::string station(int modules) {
  const std::string user =
      "Module = \"Module #\" 0xC0,0x01,0x41\nExt_User_Prm_Data_Const(0) = 0x21,0x00,0x00\n"
      "Ext_User_Prm_Data_Ref(1) = #\nExt_User_Prm_Data_Ref(2) = 1\nEndModule\n";
  return "#Profibus_DP\n" + repeated("PrmText = #\nText(0) = \"off\"\nEndPrmText\n", modules / 2) +
         repeated("ExtUserPrmData = # \"Parameter #\"\nUnsigned8 1 0-9\nPrm_Text_Ref = #\nEndExtUserPrmData\n",
                  modules / 2) +
         repeated(user, modules / 2) + repeated(user, modules / 2);
}

// Loads the file, fetches every module by its index and reads all parameters. Zero when anything fails.
Seconds readAll(const std::string& path, unsigned short modules) {
  GsdList list{modules};
  GsdList head{1};
  const auto start = std::chrono::steady_clock::now();
  const LoadedGsd file = loadGsdFile(path);
  int failures = GSD_GetDefaultUserPrmDataDefinitionVonStation(file.get(), &head[0], 0);
  for (int index = 0; index < modules; ++index) {
    GSD_Liste_Struct& module = list[index];
    failures |= GSD_GetModulStringUndKennungsBytes(file.get(), index + 1, module.name, module.identifierBytes,
                                                   &module.identifierCount, 0);
  }
  failures |= GSD_GetDefaultUserPrmDataDefinitionVonAllenModulen(file.get(), list.data(), 0, modules, 0);
  return failures == 0 ? std::chrono::steady_clock::now() - start : Seconds::zero();
}

void GsdTenTimesTheModules(benchmark::State& state) {
  constexpr unsigned short kFew = 130;
  constexpr unsigned short kMany = 10 * kFew;
  const TempFolder folder;
  const std::string small = folder.writeText("small.gsd", station(kFew));
  const std::string large = folder.writeText("large.gsd", station(kMany));
  // The fastest run of each is the one that other processes disturbed least.
  Seconds few = Seconds::max();
  Seconds many = Seconds::max();
  for ([[maybe_unused]] auto iteration : state) {
    few = std::min(few, readAll(small, kFew));
    many = std::min(many, readAll(large, kMany));
  }
  if (few == Seconds::zero() || many == Seconds::zero()) {
    state.SkipWithError("a query failed");
    return;
  }
  state.counters["130_modules_ms"] = few.count() * 1000;
  state.counters["1300_modules_ms"] = many.count() * 1000;
  state.counters["ratio"] = many / few;
}
BENCHMARK(GsdTenTimesTheModules)->Unit(benchmark::kMillisecond);

}  // namespace
