#include <gmock/gmock.h>

#include <algorithm>
#include <string>

#include "core/error_texts.h"
#include "core/event_texts.h"
#include "support/language.h"

namespace tq4 {
namespace {

using testing::HasSubstr;

struct Census {
  int texts = 0;
  std::size_t longest = 0;
};

// Over all 65536 codes; a text that is empty or begins with the fallback counts as none.
template <typename TextOf>
Census census(TextOf textOf, std::string_view fallback) {
  Census result;
  for (unsigned code = 0; code <= 0xFFFF; ++code) {
    const std::string text{textOf(static_cast<std::uint16_t>(code))};
    result.texts += text.empty() || text.starts_with(fallback) ? 0 : 1;
    result.longest = std::max(result.longest, text.size());
  }
  return result;
}

// The lengths are what the public headers promise about buffer sizes.
TEST(ErrorTexts, EachFixedTableHasItsSelectionAndFitsItsBuffer) {
  const struct {
    std::string (*textOf)(ErrorWord);
    const char* fallback;
    int texts;
    std::size_t longest;
  } tables[] = {{Text_DLLFehlerDeutsch, "Fehlercode unbekannt", 84, 132},
                {Text_DLLFehlerEnglisch, "Error number is unknown!", 85, 137},
                {Text_DLLFehlerDeutsch_Instanz, "Fehlercode unbekannt", 70, 122},
                {Text_DLLFehlerEnglisch_Instanz, "Error number is unknown!", 66, 106}};
  for (const auto& table : tables) {
    const Census found = census(table.textOf, table.fallback);
    EXPECT_EQ(found.texts, table.texts);
    EXPECT_EQ(found.longest, table.longest);
  }
}

TEST(ErrorTexts, ComeInCodePage1252) {
  EXPECT_EQ(Text_DLLFehlerDeutsch(512), "Fehler beim \326ffnen der Schnittstelle!");
  EXPECT_THAT(Text_DLLFehlerDeutsch(0x8304), HasSubstr("Engpa\337 vor"));
  EXPECT_THAT(Text_DLLFehlerEnglisch(0xD230), HasSubstr(" \374bertragen"));
}

TEST(ErrorTexts, FallbacksNameTheWordUnsigned) {
  EXPECT_EQ(Text_DLLFehlerDeutsch(0x8001), "Fehlercode unbekannt (32769)");
  EXPECT_EQ(Text_DLLFehlerDeutsch(612), "Fehlercode unbekannt (612)");
  EXPECT_EQ(Text_DLLFehlerSprachabhaengig(0), "Unknown Errorcode: 0x0000");
  EXPECT_EQ(Text_DLLFehlerSprachabhaengig(0x80AB), "Unknown Errorcode: 0x80AB");
}

TEST(ErrorTexts, TheLanguageHasATextForEveryMappedWord) {
  const Census found = census(Text_DLLFehlerSprachabhaengig, "Unknown Errorcode");
  EXPECT_EQ(found.texts, 65);
  EXPECT_LT(found.longest, kLanguageTextSize);
  EXPECT_THAT(Text_DLLFehlerSprachabhaengig(0xD602), HasSubstr("password is wrong"));
  EXPECT_THAT(Text_DLLFehlerSprachabhaengig(612), HasSubstr("flash"));
}

TEST(EventTexts, TheLanguageHasATextForEveryKnownEvent) {
  const Census exact = census([](std::uint16_t id) { return Text_EreignisStrHolen(id, false); }, "?");
  const Census all = census([](std::uint16_t id) { return Text_EreignisStrHolen(id, true); }, "?");
  EXPECT_EQ(exact.texts, 316);
  // 122 generic events with 16 second digits each, of which none is also an exact event.
  EXPECT_EQ(all.texts, 316 + 122 * 16);
  EXPECT_LT(all.longest, kLanguageTextSize);
}

TEST(EventTexts, GenericTextsIgnoreTheSecondDigitAndExactOnesDoNot) {
  EXPECT_THAT(Text_EreignisStrHolen(0x4302, false), HasSubstr("in RUN"));
  EXPECT_THAT(Text_EreignisStrHolen(0xEE00, false), HasSubstr("0xEE00"));
  EXPECT_EQ(Text_EreignisStrHolen(0x3823, false), SPR_StrMPI(928));
  EXPECT_EQ(Text_EreignisStrHolen(0x3A23, true), "");
  EXPECT_EQ(Text_EreignisStrHolen(0x8A31, true), SPR_StrMPI(1139));
  EXPECT_EQ(Text_EreignisStrHolen(0x8031, false), "");
  EXPECT_EQ(Text_EreignisStrHolen(0, true), "");
}

}  // namespace
}  // namespace tq4
