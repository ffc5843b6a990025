// The module queries, and what an identifier says about inputs and outputs.
#include "tq4/gsd/modules.h"

#include <algorithm>
#include <string>

#include "gsd/query.h"
#include "gsd/values.h"
#include "support/ascii.h"
#include "support/text.h"

namespace tq4::gsd {
namespace {

// A quoted name of 70 characters passes. One of 71 fails the line with GSD_ERROR_MODULE, although
// copyText has put it into the host's buffer by then.
constexpr std::size_t kLongestName = 70;

// An identifier of the general format is one byte.
constexpr std::uint8_t kGeneralLength = 0x0F;
// Both bits may be set at once, as in 0x31, which is input and output alike. In the head of an
// identifier of several bytes both must be clear.
constexpr std::uint8_t kGeneralInput = 0x10;
constexpr std::uint8_t kGeneralOutput = 0x20;
// One of the special format is a head, the length bytes that it announces, and the maker's own bytes.
constexpr std::uint8_t kMakerByteCount = 0x0F;
// The same bit as kWords: in the head of a special identifier it announces a length byte,
// elsewhere it doubles the unit.
constexpr std::uint8_t kInputFollows = 0x40;
constexpr std::uint8_t kOutputFollows = 0x80;
// Six bits, so a length byte holds 0 to 63 and stands for 1 to 64 units.
constexpr std::uint8_t kSpecialLength = 0x3F;
// In a general identifier and in a length byte alike.
constexpr std::uint8_t kWords = 0x40;

// The query for the whole list removes the blanks, the query for a single module keeps them.
enum class LeadingBlanks { Keep, Remove };

// Without an opening quote the outputs stay as they were. Otherwise the name is written before the
// line is judged, so a caller that gets GSD_ERROR_MODULE may still find text in it.
int readModuleLine(std::string_view line, LeadingBlanks blanks, char* name, std::uint8_t* bytes, std::uint16_t& count) {
  const auto quoted = between(line, '"', '"');
  if (!quoted) {
    return GSD_ERROR_MODULE;
  }
  const bool named = quoted->closed && quoted->inside.size() <= kLongestName;
  // Only an acceptable name is trimmed. One that is too long or not closed is copied with its
  // blanks.
  const bool trim = named && blanks == LeadingBlanks::Remove;
  copyText({name, GSD_MODULE_NAME_SIZE}, trim ? U_LeerzeichenAmAnfangEntfernen(quoted->inside) : quoted->inside);
  // The bytes are read only behind an acceptable name; after a bad one, bytes and count are not
  // touched.
  return named && GSD_ByteListeLesen(quoted->rest, ',', {bytes, GSD_IDENTIFIER_SIZE}, count) ? 0 : GSD_ERROR_MODULE;
}

// Looks at the lines as they are stored, so a comment is in the way.
std::optional<std::int64_t> moduleNumberFrom(const GSD_DATEI_VERWALTUNG_STRUCT& record, int position) {
  // Collects the pieces of one long line until a stored line that does not fill its array ends it.
  // If the file ends on a piece, what was collected is dropped and there is no number.
  std::string text;
  for (; position < record.lineCount; ++position) {
    text += U_LeerzeichenEntfernen(record.lines[position]);
    if (isPiece(record.lines[position])) {
      continue;
    }
    // Empty lines and lines that start with a backslash are passed over. The first other line
    // decides: "12" gives 12, while a keyword there means that the module has no number.
    if (!text.empty() && !text.starts_with('\\')) {
      const bool digitsOnly = std::all_of(text.begin(), text.end(), isDigit);
      return digitsOnly ? numberWithin(text, {1, kRangeOf<std::int16_t>.max}) : std::nullopt;
    }
    text.clear();
  }
  return std::nullopt;
}

struct Extent {
  unsigned short bytes = 0;
  bool words = false;
};

// The field holds the length less one. 0x53 with the mask 0x0F gives (3 + 1) * 2 = 8 bytes,
// counted in words; 0x13 gives 4 bytes.
Extent extentOf(std::uint8_t code, std::uint8_t lengthMask) {
  const bool words = (code & kWords) != 0;
  return {static_cast<unsigned short>(((code & lengthMask) + 1) * (words ? 2 : 1)), words};
}

// The identifier must not be empty. A single byte is always accepted, and a direction that it
// lacks gets 0 bytes but keeps the word flag: 0x50 is 2 bytes of input, and 0 bytes of output with
// words set. On false the extents are left as the caller made them.
bool decodeIdentifier(std::span<const std::uint8_t> identifier, Extent& input, Extent& output) {
  const std::uint8_t head = identifier.front();
  if (identifier.size() == 1) {
    const Extent extent = extentOf(head, kGeneralLength);
    input = (head & kGeneralInput) != 0 ? extent : Extent{0, extent.words};
    output = (head & kGeneralOutput) != 0 ? extent : Extent{0, extent.words};
    return true;
  }
  const std::size_t outputs = (head & kOutputFollows) != 0 ? 1 : 0;
  const std::size_t inputs = (head & kInputFollows) != 0 ? 1 : 0;
  // The size must match the head exactly. 0xC2 announces an output length, an input length and two
  // maker's bytes, so the identifier has 1 + 1 + 1 + 2 = 5 bytes.
  if ((head & (kGeneralInput | kGeneralOutput)) != 0 ||
      identifier.size() != 1 + outputs + inputs + (head & kMakerByteCount)) {
    return false;
  }
  output = outputs != 0 ? extentOf(identifier[1], kSpecialLength) : Extent{};
  // The output length comes first if there is one, which moves the input length from index 1 to
  // index 2.
  input = inputs != 0 ? extentOf(identifier[1 + outputs], kSpecialLength) : Extent{};
  return true;
}

}  // namespace
}  // namespace tq4::gsd

using namespace tq4::gsd;

// Adds to *count instead of setting it: a caller that passes 0 gets the number of Module lines
// from startLine on.
int GSD_GetAnzahlModule(GSD_DATEI_VERWALTUNG_STRUCT* record, int* count, int startLine) {
  return query(record, startLine, hasLines(record) && count != nullptr, [&](Reader& reader) {
    while (reader.findModule()) {
      ++*count;
    }
    return 0;
  });
}

// `first` shifts only the position in the list, not in the file. With first = 4 and count = 2,
// list[4] and list[5] get the first two modules from startLine on, so the start line has to suit.
// Records filled before a failure stay filled.
int GSD_GetAlleModulStringsUndKennungsBytes(GSD_DATEI_VERWALTUNG_STRUCT* record, GSD_Liste_Struct** list,
                                            unsigned short first, unsigned short count, int startLine) {
  const auto read = [](Reader&, GSD_Liste_Struct& module, std::string_view line) -> int {
    if (module.name == nullptr || module.identifierBytes == nullptr) {
      return GSD_ERROR_ARGUMENT;
    }
    return readModuleLine(line, LeadingBlanks::Remove, module.name, module.identifierBytes, module.identifierCount);
  };
  return moduleQuery(record, list, first, count, startLine, read);
}

int GSD_GetModulStringUndKennungsBytes(GSD_DATEI_VERWALTUNG_STRUCT* record, int index, char* name, unsigned char* bytes,
                                       unsigned short* count, int startLine) {
  const bool valid = hasLines(record) && index != 0 && name != nullptr && bytes != nullptr && count != nullptr;
  return query(record, startLine, valid, [&](Reader& reader) {
    *name = '\0';
    *count = 0;
    // Modules count from 1. One that is not there, or a negative index, becomes an empty line,
    // which has no quotes and so ends as GSD_ERROR_MODULE.
    return readModuleLine(reader.findModule(index).value_or(""), LeadingBlanks::Keep, name, bytes, *count);
  });
}

int GSD_GetAlleModulNummernAusGSD(GSD_DATEI_VERWALTUNG_STRUCT* record, GSD_Liste_Struct** list, unsigned short first,
                                  unsigned short count, bool* failed, int startLine) {
  if (failed == nullptr) {
    return GSD_ERROR_ARGUMENT;
  }
  // The cursor already stands behind the Module line, and the number is looked for from there in
  // the stored lines of the record.
  const auto read = [&](Reader& reader, GSD_Liste_Struct& module, std::string_view) -> int {
    const auto number = moduleNumberFrom(*record, reader.position());
    if (!number) {
      return GSD_ERROR_GENERAL;
    }
    // moduleNumberFrom has limited the number to the positive range of this type, so the cast
    // loses nothing.
    module.moduleNumber = static_cast<std::int16_t>(*number);
    return 0;
  };
  const int result = moduleQuery(record, list, first, count, startLine, read);
  *failed = result != 0;
  return result;
}

// Sets `preset` only where the value is 1; otherwise the record keeps what the host put there.
// *anyPreset may be true even though a later module fails.
int GSD_GetAllePresetModuleAusGSD(GSD_DATEI_VERWALTUNG_STRUCT* record, GSD_Liste_Struct** list, unsigned short first,
                                  unsigned short count, bool* anyPreset, int startLine) {
  if (anyPreset == nullptr) {
    return GSD_ERROR_ARGUMENT;
  }
  *anyPreset = false;
  const auto read = [&](Reader& reader, GSD_Liste_Struct& module, std::string_view) -> int {
    // Reads on to the end of the module, so a malformed Preset line fails the query even after a
    // valid one. The search stops before the next Module line, which moduleQuery needs for the
    // next record.
    while (const auto line = reader.GSD_SchluesselwortImModulSuchen("Preset")) {
      const auto value = GSD_DezimalWertLesen(*line);
      if (!value) {
        return GSD_ERROR_PRESET;
      }
      if (*value == 1) {
        module.preset = 1;
        *anyPreset = true;
      }
    }
    return 0;
  };
  return moduleQuery(record, list, first, count, startLine, read);
}

// Returns 1 for success and 0 for failure, not an error code. The order of the outputs changes:
// input before output for the bytes, output before input for the words.
int GSD_GetEAAnzahlBytesAusGSDKennungsByte(GSD_Liste_Struct* module, unsigned short* inputBytes,
                                           unsigned short* outputBytes, int* outputWords, int* inputWords) {
  if (module == nullptr || module->identifierCount == 0 || module->identifierBytes == nullptr ||
      inputBytes == nullptr || outputBytes == nullptr || outputWords == nullptr || inputWords == nullptr) {
    return 0;
  }
  Extent input;
  Extent output;
  // The extents start at zero, so an identifier that cannot be decoded still sets the four
  // outputs, to 0. Missing arguments leave them untouched.
  const bool decoded = decodeIdentifier({module->identifierBytes, module->identifierCount}, input, output);
  *inputBytes = input.bytes;
  *outputBytes = output.bytes;
  *inputWords = input.words ? 1 : 0;
  *outputWords = output.words ? 1 : 0;
  return decoded ? 1 : 0;
}
