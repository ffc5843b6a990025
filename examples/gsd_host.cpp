// Prints what a GSD file says about a station, its modules and their default parameters.
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "tq4/gsd.h"

namespace {

// With the keywords that the query reads; tq4/gsd/records.h names the codes.
void check(int result, const char* what) {
  if (result != 0) {
    std::fprintf(stderr, "Cannot read %s: error %d\n", what, result);
    std::exit(EXIT_FAILURE);
  }
}

// The library gives no reason, but it has only these.
std::string whyNotLoaded(const char* path) {
  constexpr std::size_t kLongestPath = 354;
  if (std::strlen(path) > kLongestPath) {
    return "its path is longer than 354 characters";
  }
  std::FILE* stream = std::fopen(path, "rb");
  const bool readable = stream != nullptr && (std::fgetc(stream) != EOF || std::ferror(stream) == 0);
  std::string reason = readable ? "it needs more than 12000 stored lines" : std::strerror(errno);
  if (stream != nullptr) {
    std::fclose(stream);
  }
  return reason;
}

// The library fills the record; the buffers are the host's.
struct Entry {
  Entry() = default;
  Entry(const Entry&) = delete;
  Entry& operator=(const Entry&) = delete;
  ~Entry() { GSD_AlleExtUserPrmDataRefAngabenStructLoeschen(record.references, &record.referenceCount); }

  char name[GSD_MODULE_NAME_SIZE]{};
  unsigned char identifier[GSD_IDENTIFIER_SIZE]{};
  unsigned char parameters[GSD_PARAMETER_SIZE]{};
  GSD_Liste_Struct record{.name = name, .identifierBytes = identifier, .userParameterBytes = parameters};
};

void printBytes(const char* label, const unsigned char* bytes, int count) {
  std::printf("  %-12s", label);
  for (int index = 0; index < count; ++index) {
    std::printf(" %02X", bytes[index]);
  }
  std::puts(count == 0 ? " none" : "");
}

const char* nameOfDefault(GSD_DATEI_VERWALTUNG_STRUCT* file, const Ext_User_Prm_Data_InfoStruct& definition) {
  const int list = GSD_GetIndexVonPrmTextDefStruct(file->textLists, file->textListCount, definition.textReference);
  for (int index = 0; list >= 0 && index < file->textLists[list]->textCount; ++index) {
    if (file->textLists[list]->texts[index]->value == definition.defaultValue) {
      return file->textLists[list]->texts[index]->text;
    }
  }
  return nullptr;
}

void printParameters(GSD_DATEI_VERWALTUNG_STRUCT* file, const GSD_Liste_Struct& record) {
  printBytes("parameters", record.userParameterBytes, record.userParameterLength);
  for (int index = 0; index < record.referenceCount; ++index) {
    const Ext_User_Prm_Data_Ref_Angaben_Struct& reference = *record.references[index];
    const auto number = static_cast<unsigned short>(reference.reference);
    const auto& definition =
        *file->definitions[GSD_GetArrayIndexVonPrmDataInfoStruct(file->definitions, file->definitionCount, number)];
    std::printf("    byte %d: %s = ", reference.offset, definition.name);
    if (const char* text = nameOfDefault(file, definition)) {
      std::puts(text);
    } else {
      std::printf(definition.type == GSD_TYPE_UNSIGNED32 ? "%u\n" : "%d\n", definition.defaultValue);
    }
  }
}

void printStation(GSD_DATEI_VERWALTUNG_STRUCT* file) {
  char vendor[GSD_VENDOR_NAME_SIZE];
  char model[GSD_MODEL_NAME_SIZE];
  unsigned short ident = 0;
  unsigned char master = 0;
  unsigned char modular = 0;
  unsigned short rates = 0;
  check(GSD_GetVendorNameString(file, vendor, 0), "the vendor (Vendor_Name)");
  check(GSD_GetModelNameString(file, model, 0), "the model (Model_Name)");
  check(GSD_GetIdentNummerVonStation(file, &ident, 0), "the ident number (Ident_Number)");
  check(GSD_IstGeraetMasterOderSlave(file, &master, 0), "the station type (Station_Type)");
  check(GSD_IstGeraetModular(file, &modular, 0), "whether the station is modular (Modular_Station)");
  check(GSD_GetUnterstuetzteBaudratenVonStation(file, &rates, 0), "the baud rates (9.6_supp to 12M_supp)");

  std::printf("%s, by %s\n  ident number 0x%04X\n", model, vendor, ident);
  std::printf("  type         %s %s\n  baud rates  ", modular != 0 ? "modular" : "compact",
              master != 0 ? "master" : "slave");
  for (const char* rate : {"9.6k", "19.2k", "45.45k", "93.75k", "187.5k", "500k", "1.5M", "3M", "6M", "12M"}) {
    if ((rates & 1) != 0) {
      std::printf(" %s", rate);
    }
    rates >>= 1;
  }
  std::puts("");

  // Older files have a plain list; newer ones have constants and references, which go on top of it.
  Entry station;
  check(GSD_GetDefaultUserParameterDataVonStation(file, station.parameters, &station.record.userParameterLength, 0),
        "the station's parameter list (User_Prm_Data)");
  check(GSD_GetDefaultUserPrmDataDefinitionVonStation(file, &station.record, 0),
        "the station's parameters (Ext_User_Prm_Data_Const and _Ref)");
  printParameters(file, station.record);
}

void printModules(GSD_DATEI_VERWALTUNG_STRUCT* file) {
  int found = 0;
  check(GSD_GetAnzahlModule(file, &found, 0), "the number of modules");
  if (found == 0) {
    return;
  }
  const auto count = static_cast<unsigned short>(found);
  std::vector<Entry> entries(count);
  std::vector<GSD_Liste_Struct*> list;
  for (Entry& entry : entries) {
    list.push_back(&entry.record);
  }
  check(GSD_GetAlleModulStringsUndKennungsBytes(file, list.data(), 0, count, 0), "the modules (Module)");
  check(GSD_GetDefaultUserPrmDataDefinitionVonAllenModulen(file, list.data(), 0, count, 0),
        "the modules' parameters (Ext_User_Prm_Data_Const and _Ref)");

  for (GSD_Liste_Struct* module : list) {
    std::printf("\nModule \"%s\"\n", module->name);
    printBytes("identifier", module->identifierBytes, module->identifierCount);
    unsigned short inputs = 0;
    unsigned short outputs = 0;
    int outputWords = 0;
    int inputWords = 0;
    if (GSD_GetEAAnzahlBytesAusGSDKennungsByte(module, &inputs, &outputs, &outputWords, &inputWords) != 0) {
      std::printf("  data bytes   %d in, %d out\n", inputs, outputs);
    }
    printParameters(file, *module);
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fputs("usage: gsd_host FILE\n", stderr);
    return EXIT_FAILURE;
  }
  GSD_DATEI_VERWALTUNG_STRUCT* file = GSD_GSDDateiInVerwaltungsStructEinlesen(argv[1], nullptr);
  if (file == nullptr) {
    std::fprintf(stderr, "Cannot load %s: %s\n", argv[1], whyNotLoaded(argv[1]).c_str());
    return EXIT_FAILURE;
  }
  printStation(file);
  printModules(file);
  GSD_GSDDateiVerwaltungsStrukturLoeschen(file);
  return EXIT_SUCCESS;
}
