// The station queries: one keyword line each.
#include "tq4/gsd/station.h"

#include <limits>
#include <string>
#include <utility>

#include "gsd/bitmap.h"
#include "gsd/query.h"
#include "gsd/station_keywords.h"
#include "gsd/values.h"
#include "support/ascii.h"
#include "support/text.h"

namespace tq4::gsd {
namespace {

using keyword::Rule;

// Leaves `output` as it is when the line gives it no value.
template <typename Output>
int convert(std::string_view line, const keyword::Numeric& entry, Output& output) {
  // A line without an equals sign is an error only for a Choice. The other rules report success
  // and keep the output.
  const auto text = behind(line, '=');
  if (!text) {
    return entry.rule == Rule::Choice ? entry.whenMalformed : 0;
  }
  // An indented continuation line leaves blanks inside a number.
  const std::string squeezed = U_LeerzeichenEntfernen(*text);
  // The text without blanks counts only if it is a number to its end: "1 5" gives 15. For "25 ms"
  // the letters remain, so the number is read from the original text.
  const auto whole = leadingNumber(squeezed);
  const auto number = whole && whole->rest.empty() ? whole : leadingNumber(*text);
  // A missing number counts as 0. Number, Quantity and Limit store that 0, while Choice, Revision
  // and Ident reject the line.
  std::int64_t value = number ? number->value : 0;
  const bool fits = std::in_range<Output>(value);
  bool valid = fits;
  switch (entry.rule) {
    // Cannot fail: whatever is not 1 becomes 0, a missing or oversized number included.
    case Rule::Flag:
      value = value == 1 ? 1 : 0;
      valid = true;
      break;
    case Rule::Number: break;
    // A negative value is ignored without an error and the output stays. One too large for the
    // output is malformed.
    case Rule::Quantity:
      if (value < 0) {
        return 0;
      }
      break;
    // A value that does not fit leaves the output alone, which readNumber has set to the maximum.
    // So 70000 for an unsigned short is reported as 65535.
    case Rule::Limit:
      if (!fits) {
        return 0;
      }
      break;
    case Rule::Choice: valid = number && (value == 0 || value == 1); break;
    case Rule::Revision: valid = fits && value >= 1; break;
    // The number must also end as a word, so digits with something attached to them are rejected
    // instead of cut.
    case Rule::Ident: valid = fits && number && number->endsWord(); break;
  }
  if (!valid) {
    return entry.whenMalformed;
  }
  // Each rule that gets here has a value that fits the output, so the cast does not change it.
  output = static_cast<Output>(value);
  return 0;
}

// The output gets its default before the search, so it is set even if the keyword is absent or the
// line malformed. For a Limit the default is the largest value, for the others 0.
template <typename Output>
int readNumber(Reader& reader, const keyword::Numeric& entry, Output& output) {
  output = entry.rule == Rule::Limit ? std::numeric_limits<Output>::max() : Output{0};
  const auto line = reader.GSD_SchluesselwortSuchen(entry.word);
  return line ? convert(*line, entry, output) : entry.whenAbsent;
}

// Does not ask for loaded lines. A record without them is read as an empty file, so the caller
// gets the default and entry.whenAbsent, not GSD_ERROR_ARGUMENT. The search does not skip modules:
// a matching line inside one counts too.
template <typename Output>
int numberQuery(GSD_DATEI_VERWALTUNG_STRUCT* record, const keyword::Numeric& entry, Output* output, int startLine) {
  return query(record, startLine, output != nullptr,
               [&](Reader& reader) { return readNumber(reader, entry, *output); });
}

// The output must hold entry.bufferSize characters. It is emptied first, so it is an empty string
// after an absent or malformed line.
int readText(Reader& reader, const keyword::Text& entry, char* output) {
  *output = '\0';
  const auto line = reader.GSD_SchluesselwortSuchen(entry.word);
  if (!line) {
    return entry.whenAbsent;
  }
  const auto quoted = between(*line, '"', '"');
  // Unless the entry may be cut, the text must be closed and leave room for the terminator: a
  // buffer of 33 takes 32 characters. An entry that may be cut is accepted in both cases and
  // shortened by copyText.
  if (!quoted || (!entry.mayBeCut && (!quoted->closed || quoted->inside.size() >= entry.bufferSize))) {
    return entry.whenMalformed;
  }
  copyText({output, entry.bufferSize}, quoted->inside);
  return 0;
}

int textQuery(GSD_DATEI_VERWALTUNG_STRUCT* record, const keyword::Text& entry, char* output, int startLine) {
  return query(record, startLine, hasLines(record) && output != nullptr,
               [&](Reader& reader) { return readText(reader, entry, output); });
}

}  // namespace
}  // namespace tq4::gsd

using namespace tq4::gsd;

// A missing keyword is an answer and not an error: the result is 0 through the pointer, and the
// call succeeds.
int GSD_IstProfibusDPGSDDatei(GSD_DATEI_VERWALTUNG_STRUCT* record, int* isProfibusDp) {
  return query(record, 0, isProfibusDp != nullptr, [&](Reader& reader) {
    *isProfibusDp = reader.GSD_SchluesselwortSuchen(keyword::kProfibusDp) ? 1 : 0;
    return 0;
  });
}

int GSD_GetDateiZeilenNummerFuerVendor_Name(GSD_DATEI_VERWALTUNG_STRUCT* record, int* line) {
  return query(record, 0, line != nullptr, [&](Reader& reader) {
    const bool found = reader.GSD_SchluesselwortSuchen(keyword::kVendorName.word).has_value();
    *line = found ? reader.position() - 1 : 0;
    return found ? 0 : GSD_ERROR_VENDOR_NAME;
  });
}

// Has no start line of its own and searches from the top of the file.
int GSD_GetGSDRevisionVonGSDDatei(GSD_DATEI_VERWALTUNG_STRUCT* record, unsigned char* revision) {
  return numberQuery(record, keyword::kGsdRevision, revision, 0);
}

int GSD_GetIdentNummerVonStation(GSD_DATEI_VERWALTUNG_STRUCT* record, unsigned short* ident, int startLine) {
  return numberQuery(record, keyword::kIdentNumber, ident, startLine);
}

// Tests for lines itself, because numberQuery would take a record without them for a file that
// lacks the keyword.
int GSD_IstGeraetMasterOderSlave(GSD_DATEI_VERWALTUNG_STRUCT* record, unsigned char* master, int startLine) {
  return hasLines(record) ? numberQuery(record, keyword::kStationType, master, startLine) : GSD_ERROR_ARGUMENT;
}

int GSD_IstGeraetModular(GSD_DATEI_VERWALTUNG_STRUCT* record, unsigned char* modular, int startLine) {
  return hasLines(record) ? numberQuery(record, keyword::kModularStation, modular, startLine) : GSD_ERROR_ARGUMENT;
}

int GSD_GetVendorNameString(GSD_DATEI_VERWALTUNG_STRUCT* record, char* name, int startLine) {
  return textQuery(record, keyword::kVendorName, name, startLine);
}

int GSD_GetModelNameString(GSD_DATEI_VERWALTUNG_STRUCT* record, char* name, int startLine) {
  return textQuery(record, keyword::kModelName, name, startLine);
}

int GSD_GetOrderNumberString(GSD_DATEI_VERWALTUNG_STRUCT* record, char* number, int startLine) {
  return textQuery(record, keyword::kOrderNumber, number, startLine);
}

int GSD_GetInfoTextString(GSD_DATEI_VERWALTUNG_STRUCT* record, char* text, int startLine) {
  return textQuery(record, keyword::kInfoText, text, startLine);
}

// The buffer first takes the name from the file and then the name of the bitmap found for it, so
// it must be large enough for both.
int GSD_GetBMPDateiNameString(GSD_DATEI_VERWALTUNG_STRUCT* record, char* name, int startLine) {
  return query(record, startLine, hasLines(record) && name != nullptr, [&](Reader& reader) -> int {
    // An empty name is passed on as success, and no bitmap is looked for.
    if (const int result = readText(reader, keyword::kBitmapDevice, name); result != 0 || *name == '\0') {
      return result;
    }
    const auto bitmap = findBitmap(record->path, name);
    // If no bitmap is found, the name is emptied as well, so the host does not keep one that leads
    // nowhere.
    tq4::copyText({name, GSD_BITMAP_NAME_SIZE}, bitmap.value_or(""));
    return bitmap ? 0 : GSD_ERROR_BITMAP;
  });
}

// The bit number is the index in kBaudRates: support for entries 0 and 3 gives 1 + 8 = 9.
// Reordering that table changes what hosts read.
int GSD_GetUnterstuetzteBaudratenVonStation(GSD_DATEI_VERWALTUNG_STRUCT* record, unsigned short* bits, int startLine) {
  return query(record, startLine, bits != nullptr, [&](Reader& reader) {
    *bits = 0;
    for (std::size_t bit = 0; bit < keyword::kBaudRates.size(); ++bit) {
      // Each search leaves the cursor behind its line, and the rates may stand in any order, so
      // each starts again at the start line.
      reader.seek(startLine);
      unsigned short supported = 0;
      // The result code is dropped on purpose of the default: an absent or malformed entry leaves
      // 0 and so a clear bit. The shift relies on a value of 0 or 1, as a larger one would reach
      // into the bits of other rates.
      readNumber(reader, keyword::kBaudRates[bit].supported, supported);
      *bits |= static_cast<unsigned short>(supported << bit);
    }
    return 0;
  });
}

// Each table entry names its keyword and, by a member pointer, the field that it fills. An absent
// keyword gives 0. The first malformed line ends the query, and the fields of the later rates keep
// what the caller had in them.
int GSD_GetMaxTsdrWerteVonStation(GSD_DATEI_VERWALTUNG_STRUCT* record, Max_Tsdr_Fuer_Baudrate_Struct* delays,
                                  int startLine) {
  return query(record, startLine, delays != nullptr, [&](Reader& reader) {
    for (const keyword::BaudRate& rate : keyword::kBaudRates) {
      reader.seek(startLine);
      const auto line = reader.GSD_SchluesselwortSuchen(rate.delay.word);
      if (!line) {
        delays->*rate.member = 0;
      } else if (const int result = convert(*line, rate.delay, delays->*rate.member); result != 0) {
        return result;
      }
    }
    return 0;
  });
}

int GSD_IstStationMitFixPresetModules(GSD_DATEI_VERWALTUNG_STRUCT* record, int* fixed, int startLine) {
  return numberQuery(record, keyword::kFixPresetModules, fixed, startLine);
}

int GSD_KannSlaveDPV1Protokoll(GSD_DATEI_VERWALTUNG_STRUCT* record, int* supported, int startLine) {
  return numberQuery(record, keyword::kDpv1Slave, supported, startLine);
}

int GSD_GetUpdateAlarmSuppVonStation(GSD_DATEI_VERWALTUNG_STRUCT* record, unsigned char* supported, int startLine) {
  return numberQuery(record, keyword::kUpdateAlarmSupp, supported, startLine);
}

int GSD_GetStatusAlarmSuppVonStation(GSD_DATEI_VERWALTUNG_STRUCT* record, unsigned char* supported, int startLine) {
  return numberQuery(record, keyword::kStatusAlarmSupp, supported, startLine);
}

int GSD_GetCheckCfgModeVonStation(GSD_DATEI_VERWALTUNG_STRUCT* record, unsigned char* mode, int startLine) {
  return numberQuery(record, keyword::kCheckCfgMode, mode, startLine);
}

int GSD_GetPublisherSuppVonStation(GSD_DATEI_VERWALTUNG_STRUCT* record, unsigned char* supported, int startLine) {
  return numberQuery(record, keyword::kPublisherSupp, supported, startLine);
}

int GSD_GetWDBase1msSuppVonStation(GSD_DATEI_VERWALTUNG_STRUCT* record, unsigned char* supported, int startLine) {
  return numberQuery(record, keyword::kWdBase1msSupp, supported, startLine);
}

int GSD_GetPullPlugAlarmSuppVonStation(GSD_DATEI_VERWALTUNG_STRUCT* record, unsigned char* supported, int startLine) {
  return numberQuery(record, keyword::kPullPlugAlarmSupp, supported, startLine);
}

int GSD_GetProcessAlarmSuppVonStation(GSD_DATEI_VERWALTUNG_STRUCT* record, unsigned char* supported, int startLine) {
  return numberQuery(record, keyword::kProcessAlarmSupp, supported, startLine);
}

int GSD_GetDiagnosticAlarmSuppVonStation(GSD_DATEI_VERWALTUNG_STRUCT* record, unsigned char* supported, int startLine) {
  return numberQuery(record, keyword::kDiagnosticAlarmSupp, supported, startLine);
}

int GSD_GetC1ReadWriteSuppVonStation(GSD_DATEI_VERWALTUNG_STRUCT* record, unsigned char* supported, int startLine) {
  return numberQuery(record, keyword::kC1ReadWriteSupp, supported, startLine);
}

int GSD_GetC2ReadWriteSuppVonStation(GSD_DATEI_VERWALTUNG_STRUCT* record, unsigned char* supported, int startLine) {
  return numberQuery(record, keyword::kC2ReadWriteSupp, supported, startLine);
}

// The type of the output sets the range: 300 does not fit an unsigned char, and the rule of the
// entry decides whether that is an error.
int GSD_GetDiagUpdateDelayVonStation(GSD_DATEI_VERWALTUNG_STRUCT* record, unsigned char* delay, int startLine) {
  return numberQuery(record, keyword::kDiagUpdateDelay, delay, startLine);
}

int GSD_GetC1ResponseTimeoutVonStation(GSD_DATEI_VERWALTUNG_STRUCT* record, unsigned short* timeout, int startLine) {
  return numberQuery(record, keyword::kC1ResponseTimeout, timeout, startLine);
}

int GSD_GetMinSlaveIntervallVonStation(GSD_DATEI_VERWALTUNG_STRUCT* record, unsigned short* interval, int startLine) {
  return numberQuery(record, keyword::kMinSlaveIntervall, interval, startLine);
}

int GSD_GetMaxDiagDataLenVonStation(GSD_DATEI_VERWALTUNG_STRUCT* record, unsigned short* length, int startLine) {
  return numberQuery(record, keyword::kMaxDiagDataLen, length, startLine);
}

// The output is a signed int, so a negative number is in range here, unlike in the queries with
// unsigned outputs.
int GSD_GetModulOffsetVonStation(GSD_DATEI_VERWALTUNG_STRUCT* record, int* offset, int startLine) {
  return numberQuery(record, keyword::kModulOffset, offset, startLine);
}

int GSD_GetFailSafeVonStation(GSD_DATEI_VERWALTUNG_STRUCT* record, unsigned char* failSafe, int startLine) {
  return numberQuery(record, keyword::kFailSafe, failSafe, startLine);
}

int GSD_GetFreezeModeSuppVonStation(GSD_DATEI_VERWALTUNG_STRUCT* record, unsigned char* supported, int startLine) {
  return numberQuery(record, keyword::kFreezeModeSupp, supported, startLine);
}

int GSD_GetSyncModeSuppVonStation(GSD_DATEI_VERWALTUNG_STRUCT* record, unsigned char* supported, int startLine) {
  return numberQuery(record, keyword::kSyncModeSupp, supported, startLine);
}

int GSD_GetSlaveFamilyVonStation(GSD_DATEI_VERWALTUNG_STRUCT* record, unsigned char* family, int startLine) {
  return numberQuery(record, keyword::kSlaveFamily, family, startLine);
}

// Refuses a record without lines, where the length queries below report such a record like a file
// without the keyword.
int GSD_GetMaxAnzahlModule(GSD_DATEI_VERWALTUNG_STRUCT* record, unsigned short* count, int startLine) {
  return hasLines(record) ? numberQuery(record, keyword::kMaxModule, count, startLine) : GSD_ERROR_ARGUMENT;
}

int GSD_GetMaxInputLenVonStation(GSD_DATEI_VERWALTUNG_STRUCT* record, unsigned short* length, int startLine) {
  return numberQuery(record, keyword::kMaxInputLen, length, startLine);
}

int GSD_GetMaxOutputLenVonStation(GSD_DATEI_VERWALTUNG_STRUCT* record, unsigned short* length, int startLine) {
  return numberQuery(record, keyword::kMaxOutputLen, length, startLine);
}

int GSD_GetMaxDataLenVonStation(GSD_DATEI_VERWALTUNG_STRUCT* record, unsigned short* length, int startLine) {
  return numberQuery(record, keyword::kMaxDataLen, length, startLine);
}
