// The default parameter bytes of the station and of its modules.
#include "tq4/gsd/parameters.h"

#include <algorithm>
#include <array>

#include "gsd/definitions.h"
#include "gsd/query.h"
#include "gsd/values.h"
#include "support/text.h"

namespace tq4::gsd {
namespace {

constexpr std::string_view kConstant = "Ext_User_Prm_Data_Const";
constexpr std::string_view kReference = "Ext_User_Prm_Data_Ref";

// The parameters of a module and those of the station are read alike, but for this.
struct Scope {
  // Decides which lines count: those of the module that the cursor is in, or those outside of
  // modules.
  Reader::Found (Reader::*search)(std::string_view keyword);
  int whenConstantMalformed;  // unless its list is decimal
  bool lengthIsLimit;         // a length that the host has set bounds the constants, where otherwise it grows
};

constexpr Scope kModule{&Reader::GSD_SchluesselwortImModulSuchen, GSD_ERROR_MODULE, false};
constexpr Scope kStation{&Reader::GSD_SchluesselwortAusserhalbModulSuchen, GSD_ERROR_CONSTANT, true};

// Keyword(offset) = value
struct Placement {
  std::size_t offset;
  // What follows the closing bracket, the equals sign included. "Ext_User_Prm_Data_Const(3) =
  // 0x01" gives the offset 3 and " = 0x01".
  std::string_view assignment;
};

// The offset is limited to 0 up to the largest 32-bit signed number, so it survives the cast and
// the callers can add a size to it without overflow.
std::optional<Placement> readPlacement(std::string_view line) {
  const auto brackets = between(line, '(', ')');
  const auto offset =
      brackets && brackets->closed ? numberWithin(brackets->inside, {0, kRangeOf<std::int32_t>.max}) : std::nullopt;
  if (!offset) {
    return std::nullopt;
  }
  return Placement{static_cast<std::size_t>(*offset), brackets->rest};
}

// The length never shrinks here. Callers have checked `end` against GSD_PARAMETER_SIZE before it
// is cut to 16 bits.
void raiseLength(GSD_Liste_Struct& target, std::size_t end) {
  target.userParameterLength = std::max(target.userParameterLength, static_cast<std::uint16_t>(end));
}

// Lays the lists of the constant lines over the target in file order; where two overlap, the later
// one wins. The length is raised only after the last line, but bytes written before a failure
// remain.
int writeConstants(Reader& reader, const Scope& scope, GSD_Liste_Struct& target) {
  if (target.userParameterBytes == nullptr) {
    return GSD_ERROR_ARGUMENT;
  }
  std::size_t room = GSD_PARAMETER_SIZE;
  // A length of 0 means that the host has set none. With a station length of 10, two bytes at
  // offset 8 fit and three do not. For a module only the size of the array counts.
  if (scope.lengthIsLimit && target.userParameterLength != 0) {
    room = std::min<std::size_t>(room, target.userParameterLength);
  }
  std::size_t end = 0;
  while (const auto line = (reader.*scope.search)(kConstant)) {
    const auto placement = readPlacement(*line);
    if (!placement) {
      return scope.whenConstantMalformed;
    }
    // One byte more than can ever fit tells a list that is too long from one that is malformed.
    std::array<std::uint8_t, GSD_PARAMETER_SIZE + 1> bytes{};
    std::uint16_t count = 0;
    // A list that failed but filled the array goes on to the check of the room, which its count
    // alone exceeds.
    if (!GSD_ByteListeNachGleichLesen(placement->assignment, bytes, count) && count < bytes.size()) {
      return looksHex(placement->assignment) ? scope.whenConstantMalformed : GSD_ERROR_CONSTANT;
    }
    if (placement->offset + count > room) {
      return scope.whenConstantMalformed;
    }
    std::copy_n(bytes.begin(), count, target.userParameterBytes + placement->offset);
    // The furthest end counts, not the sum. Two bytes at offset 0 and three at offset 5 give a
    // length of 8, and bytes 2 to 4 keep what the target held.
    end = std::max(end, placement->offset + count);
  }
  raiseLength(target, end);
  return 0;
}

// Reads the block into a local record first, so a definition that cannot be read leaves no
// half-filled entry in the file's list. The reading moves the line cursor that this reader shares
// with the caller's.
int addDefinition(LoadedFile& file, std::uint16_t reference) {
  Reader reader{file};
  Ext_User_Prm_Data_InfoStruct definition{.reference = reference};
  if (!GSD_ExtUserPrmDataBlockLesen(reader, definition)) {
    return GSD_ERROR_DEFINITION;
  }
  if (GSD_PrmDataInfoStructAnlegen(file.definitions, &file.definitionCount) == 0) {
    return GSD_ERROR_TOO_MANY_DEFINITIONS;
  }
  *file.definitions[file.definitionCount - 1] = definition;
  return 0;
}

// Moves the line cursor.
int writeReference(LoadedFile& file, std::string_view line, GSD_Liste_Struct& target) {
  // Needs userParameterBytes to be set and does not test it: writeConstants has to run first on
  // the same target, since it refuses a null pointer.
  const auto placement = readPlacement(line);
  const auto reference = placement ? GSD_DezimalWertLesen(placement->assignment) : std::nullopt;
  if (!reference) {
    return GSD_ERROR_REFERENCE;
  }
  // A definition is read from the file once, and later references with the same number use the
  // stored record.
  if (file.definition(*reference) == nullptr) {
    if (const int result = addDefinition(file, *reference); result != 0) {
      return result;
    }
  }
  const Ext_User_Prm_Data_InfoStruct& definition = *file.definition(*reference);
  const std::size_t size = sizeOf(definition);
  if (size == 0) {
    return GSD_ERROR_DEFINITION_TYPE;
  }
  // Bounded by the whole array for a station too. A length set by the host limits the constants
  // but is raised by a reference that goes beyond it.
  if (placement->offset + size > GSD_PARAMETER_SIZE) {
    return GSD_ERROR_REFERENCE;
  }
  // Runs after the constants, so the default value is written over constant bytes at the same
  // place.
  GSD_ParameterwertEintragen(definition, {target.userParameterBytes + placement->offset, size});
  raiseLength(target, placement->offset + size);

  // The value and the length are already in place when the list of references turns out to be
  // full; the error does not take them back.
  if (GSD_ExtUserPrmDataRefAngabenStructAnlegen(target.references, &target.referenceCount) == 0) {
    return GSD_ERROR_TOO_MANY_REFERENCES;
  }
  *target.references[target.referenceCount - 1] = {static_cast<std::int32_t>(placement->offset), *reference};
  // A text reference of 0 means that the definition has no texts, which is no error.
  return definition.textReference == 0 || GSD_PrmTextBlockLesen(file, definition.textReference) ? 0
                                                                                                : GSD_ERROR_TEXT_LIST;
}

int writeReferences(GSD_DATEI_VERWALTUNG_STRUCT& record, const Scope& scope, GSD_Liste_Struct& target) {
  Reader reader{record};
  while (const auto line = (reader.*scope.search)(kReference)) {
    // Reading a definition or a text list moves the record's only line cursor, which this reader
    // holds by reference. Without saving and restoring it, the search would go on behind that
    // block and could miss or repeat references.
    const int next = reader.position();
    if (const int result = writeReference(static_cast<LoadedFile&>(record), *line, target); result != 0) {
      return result;
    }
    reader.seek(next);
  }
  return 0;
}

// Every search moves the cursor, so each one is given its starting line. The length is set to 0 at
// once and stays 0 on each early return, also on those that report success.
int readPlainParameters(Reader& reader, std::span<std::uint8_t> bytes, std::uint16_t& length) {
  const int startLine = reader.position();
  const auto searchFrom = [&](int position, std::string_view keyword) {
    reader.seek(position);
    return reader.GSD_SchluesselwortSuchen(keyword);
  };
  length = 0;
  const auto lengthLine = searchFrom(startLine, "User_Prm_Data_Len");
  if (!lengthLine) {
    return 0;
  }
  const int behindLength = reader.position();
  const auto declared = GSD_DezimalWertLesen(*lengthLine);
  if (!declared || *declared > bytes.size()) {
    return GSD_ERROR_PRM_DATA_LENGTH;
  }
  const bool variableLength = searchFrom(startLine, "Max_User_Prm_Data_Len").has_value();
  reader.seek(startLine);
  // Constants of the extended kind outside of modules, or a declared length of 0, leave nothing
  // for this query to give: success with length 0.
  if (*declared == 0 || reader.GSD_SchluesselwortAusserhalbModulSuchen(kConstant)) {
    return 0;
  }

  // A list behind the length line is preferred, and one before it is taken only if there is no
  // other. The keyword does not match the length line itself, because an underscore continues the
  // word.
  auto list = searchFrom(behindLength, "User_Prm_Data");
  if (!list) {
    list = searchFrom(startLine, "User_Prm_Data");
  }
  // Without a list, a declared length of 5 gives five zero bytes, but length 0 if the file also
  // has a Max_User_Prm_Data_Len line. With a list, the number of its bytes is the length, not the
  // declared one.
  if (!list) {
    length = variableLength ? std::uint16_t{0} : *declared;
    std::fill_n(bytes.begin(), length, 0);
  } else if (!GSD_ByteListeNachGleichLesen(*list, bytes, length)) {
    length = 0;
    return GSD_ERROR_PRM_DATA;
  }
  return 0;
}

}  // namespace
}  // namespace tq4::gsd

using namespace tq4::gsd;

// Two full passes from the same start line: the constants of all the modules, then the references.
// The first pass also rejects records without a byte array, on which the second relies.
int GSD_GetDefaultUserPrmDataDefinitionVonAllenModulen(GSD_DATEI_VERWALTUNG_STRUCT* record, GSD_Liste_Struct** list,
                                                       unsigned short first, unsigned short count, int startLine) {
  const auto constants = [](Reader& reader, GSD_Liste_Struct& module, std::string_view) {
    return writeConstants(reader, kModule, module);
  };
  const auto references = [&](Reader&, GSD_Liste_Struct& module, std::string_view) {
    return writeReferences(*record, kModule, module);
  };
  const int result = moduleQuery(record, list, first, count, startLine, constants);
  return result != 0 ? result : moduleQuery(record, list, first, count, startLine, references);
}

// Set userParameterLength to 0 beforehand to have it measured. Another value bounds the constants
// and is kept.
int GSD_GetExtUserParameterDataConstVonStation(GSD_DATEI_VERWALTUNG_STRUCT* record, GSD_Liste_Struct* station,
                                               int startLine) {
  return query(record, startLine, hasLines(record) && station != nullptr,
               [&](Reader& reader) { return writeConstants(reader, kStation, *station); });
}

int GSD_GetDefaultUserPrmDataDefinitionVonStation(GSD_DATEI_VERWALTUNG_STRUCT* record, GSD_Liste_Struct* station,
                                                  int startLine) {
  if (const int result = GSD_GetExtUserParameterDataConstVonStation(record, station, startLine); result != 0) {
    return result;
  }
  // The arguments were checked by the call above, hence `true`. The query starts again at
  // startLine, as the constants have used up the lines.
  return query(record, startLine, true, [&](Reader&) { return writeReferences(*record, kStation, *station); });
}

// The host's array must have room for GSD_USER_PRM_DATA_SIZE bytes, whatever length the file
// declares.
int GSD_GetDefaultUserParameterDataVonStation(GSD_DATEI_VERWALTUNG_STRUCT* record, unsigned char* bytes,
                                              unsigned short* length, int startLine) {
  return query(record, startLine, hasLines(record) && bytes != nullptr && length != nullptr, [&](Reader& reader) {
    return readPlainParameters(reader, {bytes, GSD_USER_PRM_DATA_SIZE}, *length);
  });
}

int GSD_GetExtUserPrmDataInfos(GSD_DATEI_VERWALTUNG_STRUCT* record, int index) {
  // hasLines has to come first, since the terms behind it read the record.
  const bool valid =
      hasLines(record) && index >= 0 && index < record->definitionCount && record->definitions[index] != nullptr;
  return query(record, 0, valid, [&](Reader& reader) {
    return GSD_ExtUserPrmDataBlockLesen(reader, *record->definitions[index]) ? 0 : GSD_ERROR_DEFINITION;
  });
}

// Writes the flag for each definition present, so an old 1 is also cleared. The name must equal
// the marker as a whole, in the same case; empty slots are skipped.
int GSD_ExtUserPrmDataBezeichnungenNachSchluesselwortenDurchsuchen(GSD_DATEI_VERWALTUNG_STRUCT* record) {
  if (record == nullptr) {
    return GSD_ERROR_ARGUMENT;
  }
  for (int index = 0; index < record->definitionCount; ++index) {
    if (Ext_User_Prm_Data_InfoStruct* definition = record->definitions[index]) {
      definition->slotFlag = tq4::textIn(definition->name) == "[SlotNumber]" ? 1 : 0;
    }
  }
  return 0;
}
