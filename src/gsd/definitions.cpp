#include "gsd/definitions.h"

#include <algorithm>
#include <array>
#include <string>
#include <utility>
#include <vector>

#include "gsd/values.h"
#include "support/ascii.h"
#include "support/bytes.h"
#include "support/text.h"
#include "tq4/gsd/parameters.h"

namespace tq4::gsd {
namespace {

using Definition = Ext_User_Prm_Data_InfoStruct;

constexpr Range kBitNumbers{0, 7};
constexpr Range kBitDefaults{0, 7};  // any but 0 sets the bit

struct DataType {
  std::string_view keyword;
  Match match;
  std::int16_t code;
  std::size_t size;
  Range limits;
};

constexpr std::array<DataType, 8> kDataTypes{{
    {"Bit", Match::Loose, GSD_TYPE_BIT, 1, kRangeOf<std::uint8_t>},
    {"BitArea", Match::Loose, GSD_TYPE_BIT_AREA, 1, kRangeOf<std::uint8_t>},
    {"Unsigned8", Match::Strict, GSD_TYPE_UNSIGNED8, 1, kRangeOf<std::uint8_t>},
    {"Unsigned16", Match::Strict, GSD_TYPE_UNSIGNED16, 2, kRangeOf<std::uint16_t>},
    {"Unsigned32", Match::Strict, GSD_TYPE_UNSIGNED32, 4, kRangeOf<std::uint32_t>},
    {"Signed8", Match::Strict, GSD_TYPE_SIGNED8, 1, kRangeOf<std::int8_t>},
    {"Signed16", Match::Strict, GSD_TYPE_SIGNED16, 2, kRangeOf<std::int16_t>},
    {"Signed32", Match::Strict, GSD_TYPE_SIGNED32, 4, kRangeOf<std::int32_t>},
}};

Reader::Found nextInBlock(Reader& reader, std::string_view endKeyword) {
  const auto line = reader.GSD_ZeileMitFortsetzungLesen();
  return line && !GSD_SchluesselwortPruefen(*line, endKeyword, Match::Loose) ? line : std::nullopt;
}

// The range or list at the start of the text. It may hold blanks beside its commas and dashes; any other blank ends it.
std::string allowedToken(std::string_view text) {
  const auto joins = [](char c) { return c == ',' || c == '-'; };
  std::string token;
  bool afterBlank = false;
  for (const char c : text) {
    if (c != ' ') {
      if (afterBlank && !token.empty() && !joins(token.back()) && !joins(c)) {
        break;
      }
      token += c;
    }
    afterBlank = c == ' ';
  }
  return token;
}

bool setAllowed(Definition& definition, std::int16_t kind, const std::vector<std::int64_t>& values) {
  if (values.empty() || values.size() > GSD_MAX_VALUES) {
    return false;
  }
  definition.kind = kind;
  definition.valueCount = static_cast<std::int16_t>(values.size());
  std::transform(values.begin(), values.end(), definition.values,
                 [](std::int64_t value) { return static_cast<std::int32_t>(value); });
  return true;
}

bool readAllowed(std::string_view token, Range limits, Definition& definition) {
  const bool hasComma = token.find(',') != std::string_view::npos;
  const bool hasDash = token.find('-') != std::string_view::npos;
  const bool dashMayBeSign = limits.min < 0;
  if (hasComma && (!hasDash || dashMayBeSign)) {
    return setAllowed(definition, GSD_KIND_LIST, GSD_ZahlenListeLesen(token, limits));
  }
  const auto range = GSD_BereichLesen(token, limits);
  return range && setAllowed(definition, GSD_KIND_RANGE, {range->min, range->max});
}

// Takes "(bit)" or "(first-last)" off the front of the text. Gives the values that a default may have there.
std::optional<Range> readBitPositions(std::string_view& text, Definition& definition) {
  const auto brackets = between(text, '(', ')');
  if (!brackets || !brackets->closed) {
    return std::nullopt;
  }
  text = brackets->rest;
  if (definition.type == GSD_TYPE_BIT && !behind(brackets->inside, '-')) {
    const auto bit = numberWithin(brackets->inside, kBitNumbers);
    definition.bitPositions[0] = static_cast<std::uint8_t>(bit.value_or(0));
    return bit ? std::optional{kBitDefaults} : std::nullopt;
  }
  // Some makers write an area as "Bit(0-3)".
  definition.type = GSD_TYPE_BIT_AREA;
  const auto bits = GSD_BereichLesen(brackets->inside, kBitNumbers);
  if (!bits || bits->min > bits->max) {
    return std::nullopt;
  }
  definition.bitPositions[0] = static_cast<std::uint8_t>(bits->min);
  definition.bitPositions[1] = static_cast<std::uint8_t>(bits->max);
  return Range{0, (2 << (bits->max - bits->min)) - 1};
}

// `text` is what follows the keyword of the type.
bool readTypeLine(std::string_view text, const DataType& type, Definition& definition) {
  definition.type = type.code;
  std::fill(std::begin(definition.bitPositions), std::end(definition.bitPositions), 0);
  const bool inBits = type.code == GSD_TYPE_BIT || type.code == GSD_TYPE_BIT_AREA;
  const auto defaults = inBits ? readBitPositions(text, definition) : type.limits;
  const auto number = leadingNumber(text);
  if (!defaults || !number || !number->endsWord() || !defaults->holds(number->value)) {
    return false;
  }
  definition.defaultValue = static_cast<std::int32_t>(number->value);
  if (definition.type == GSD_TYPE_BIT) {
    return setAllowed(definition, GSD_KIND_RANGE, {0, 1});
  }
  return readAllowed(allowedToken(behind(number->rest, ' ').value_or("")), type.limits, definition);
}

bool readType(Reader& reader, Definition& definition) {
  while (const auto line = nextInBlock(reader, "EndExtUserPrmData")) {
    for (const DataType& type : kDataTypes) {
      if (GSD_SchluesselwortPruefen(*line, type.keyword, type.match)) {
        return readTypeLine(line->substr(endOfKeyword(*line, type.keyword).value_or(0)), type, definition);
      }
    }
  }
  return false;
}

std::optional<std::uint16_t> readTextReference(Reader& reader) {
  while (const auto line = nextInBlock(reader, "EndExtUserPrmData")) {
    if (GSD_SchluesselwortPruefen(*line, "Prm_Text_Ref", Match::Loose)) {
      return GSD_DezimalWertLesen(*line);
    }
  }
  return std::uint16_t{0};
}

// Text(value) = "name"
std::optional<Prm_Text_Text_Angabe_Struct> readText(std::string_view line) {
  constexpr Range kAnyType{kRangeOf<std::int32_t>.min, kRangeOf<std::uint32_t>.max};
  const auto brackets = between(line, '(', ')');
  if (!GSD_SchluesselwortPruefen(line, "Text", Match::Loose) || !brackets) {
    return std::nullopt;
  }
  const auto number = leadingNumber(U_LeerzeichenAmEndeEntfernen(brackets->inside));
  if (!number || !kAnyType.holds(number->value) || (looksHex(brackets->inside) && !number->rest.empty())) {
    return std::nullopt;
  }
  const auto quoted = between(behind(brackets->rest, '=').value_or(""), '"', '"');
  if (!quoted || !quoted->closed || quoted->inside.empty()) {
    return std::nullopt;
  }
  Prm_Text_Text_Angabe_Struct text{.value = static_cast<std::int32_t>(number->value)};
  copyText(text.text, quoted->inside);
  return text;
}

bool addTextList(LoadedFile& file, std::uint16_t number, const std::vector<Prm_Text_Text_Angabe_Struct>& texts) {
  if (GSD_PrmTextDefStructAnlegen(file.textLists, &file.textListCount) == 0) {
    return false;
  }
  Prm_Text_Def_Struct& list = *file.textLists[file.textListCount - 1];
  list.number = number;
  for (const Prm_Text_Text_Angabe_Struct& text : texts) {
    if (GSD_PrmTextTextAngabeStructAnlegen(list.texts, &list.textCount) == 0) {
      GSD_AllePrmTextTextAngabeStructLoeschen(list.texts, &list.textCount);
      delete std::exchange(file.textLists[--file.textListCount], nullptr);
      return false;
    }
    *list.texts[list.textCount - 1] = text;
  }
  return true;
}

}  // namespace

bool GSD_ExtUserPrmDataBlockLesen(Reader& reader, Definition& definition) {
  const auto name = between(reader.findBlock(Block::Definition, definition.reference).value_or(""), '"', '"');
  const int body = reader.position();
  Definition read = definition;
  if (!name || !readType(reader, read)) {
    return false;
  }
  reader.seek(body);
  const auto textReference = readTextReference(reader);
  if (!textReference) {
    return false;
  }
  copyText(read.name, name->inside);
  read.textReference = *textReference;
  definition = read;
  return true;
}

bool GSD_PrmTextBlockLesen(LoadedFile& file, std::uint16_t number) {
  if (file.textList(number) != nullptr) {
    return true;
  }
  Reader reader{file};
  if (!reader.findBlock(Block::TextList, number)) {
    return false;
  }
  std::vector<Prm_Text_Text_Angabe_Struct> texts;
  while (const auto line = nextInBlock(reader, "EndPrmText")) {
    const auto text = readText(*line);
    if (!text) {
      return false;
    }
    texts.push_back(*text);
  }
  return !texts.empty() && addTextList(file, number, texts);
}

std::size_t sizeOf(const Definition& definition) {
  const auto type = std::find_if(kDataTypes.begin(), kDataTypes.end(),
                                 [&](const DataType& known) { return known.code == definition.type; });
  return type == kDataTypes.end() ? 0 : type->size;
}

void GSD_ParameterwertEintragen(const Definition& definition, std::span<std::uint8_t> bytes) {
  auto value = static_cast<std::uint32_t>(definition.defaultValue);
  if (definition.type != GSD_TYPE_BIT && definition.type != GSD_TYPE_BIT_AREA) {
    storeBigEndian(value, bytes);
    return;
  }
  const int first = definition.bitPositions[0];
  int last = definition.bitPositions[1];
  if (definition.type == GSD_TYPE_BIT) {
    last = first;
    value = value != 0 ? 1 : 0;
  }
  for (int bit = first; bit <= last && kBitNumbers.holds(bit); ++bit, value >>= 1) {
    bytes[0] = static_cast<std::uint8_t>((bytes[0] & ~(1U << bit)) | ((value & 1U) << bit));
  }
}

}  // namespace tq4::gsd
