#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "gsd/host.h"
#include "gsd/station_queries.h"

namespace {

using namespace tq4::test;

void readText(int (*query)(GsdRecord*, char*, int), std::size_t size, GsdRecord* file, int startLine) {
  std::vector<char> text(size, '?');
  query(file, text.data(), startLine);
  if (std::strlen(text.data()) >= size) {
    std::abort();
  }
}

void readStation(GsdRecord* file, int startLine) {
  forEachNumberQuery([&](const auto& query, auto output) { query.run(file, &output, startLine); });
  readText(GSD_GetVendorNameString, GSD_VENDOR_NAME_SIZE, file, startLine);
  readText(GSD_GetModelNameString, GSD_MODEL_NAME_SIZE, file, startLine);
  readText(GSD_GetOrderNumberString, GSD_ORDER_NUMBER_SIZE, file, startLine);
  readText(GSD_GetInfoTextString, GSD_INFO_TEXT_SIZE, file, startLine);
  readText(GSD_GetBMPDateiNameString, GSD_BITMAP_NAME_SIZE, file, startLine);
  Max_Tsdr_Fuer_Baudrate_Struct delays{};
  GSD_GetMaxTsdrWerteVonStation(file, &delays, startLine);

  std::vector<unsigned char> bytes(GSD_USER_PRM_DATA_SIZE);
  GsdList station{1};
  GSD_GetDefaultUserParameterDataVonStation(file, bytes.data(), &station[0].userParameterLength, startLine);
  GSD_GetExtUserParameterDataConstVonStation(file, &station[0], startLine);
  GSD_GetDefaultUserPrmDataDefinitionVonStation(file, &station[0], startLine);
}

void readModules(GsdRecord* file, int startLine) {
  int found = 0;
  GSD_GetAnzahlModule(file, &found, startLine);
  const auto count = static_cast<unsigned short>(found);
  GsdList list{count};
  bool flag = false;
  GSD_GetAlleModulStringsUndKennungsBytes(file, list.data(), 0, count, startLine);
  GSD_GetAlleModulNummernAusGSD(file, list.data(), 0, count, &flag, startLine);
  GSD_GetAllePresetModuleAusGSD(file, list.data(), 0, count, &flag, startLine);
  GSD_GetDefaultUserPrmDataDefinitionVonAllenModulen(file, list.data(), 0, count, startLine);
  for (int index = 0; index < count; ++index) {
    GSD_Liste_Struct& module = list[index];
    GSD_GetModulStringUndKennungsBytes(file, index + 1, module.name, module.identifierBytes, &module.identifierCount,
                                       startLine);
    unsigned short bytes = 0;
    int words = 0;
    GSD_GetEAAnzahlBytesAusGSDKennungsByte(&module, &bytes, &bytes, &words, &words);
    if (module.identifierCount > GSD_IDENTIFIER_SIZE || module.userParameterLength > GSD_PARAMETER_SIZE) {
      std::abort();
    }
  }
}

}  // namespace

// No file makes a query leave the host's buffers, whatever line it starts from.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const TempFolder folder;
  const LoadedGsd loaded = loadGsdFile(folder.write("input.gsd", {data, size}));
  GsdRecord* file = loaded.get();
  if (file == nullptr) {
    return 0;
  }
  int number = 0;
  unsigned char revision = 0;
  GSD_IstProfibusDPGSDDatei(file, &number);
  GSD_GetDateiZeilenNummerFuerVendor_Name(file, &number);
  GSD_GetGSDRevisionVonGSDDatei(file, &revision);
  for (const int startLine : {0, static_cast<int>(size) % (file->lineCount + 2)}) {
    readStation(file, startLine);
    readModules(file, startLine);
  }
  GSD_ExtUserPrmDataBezeichnungenNachSchluesselwortenDurchsuchen(file);
  for (int index = 0; index < file->definitionCount; ++index) {
    if (GSD_GetExtUserPrmDataInfos(file, index) != 0) {
      std::abort();
    }
  }

  std::string text(data, data + size);
  std::vector<unsigned char> bytes(GSD_PARAMETER_SIZE);
  unsigned short count = 0;
  GSD_HexAngabeLesen(text.data(), ',', bytes.data(), &count);
  GSD_AngabeIstGleichHexWerteAuswerten(text.data(), ',', bytes.data(), &count);
  return 0;
}
