#include <gmock/gmock.h>

#include "gsd/host.h"
#include "harness/hex.h"

namespace tq4::test {
namespace {

constexpr std::string_view kStation = R"(Max_Module = 3
Slave_Family = 3@Analog Module
Model_Name = "A Module of sorts"
Module = " in; 1 " 0x10 ; comment

  7
Preset = 0
EndModule
Preset = 1
module="out" 0XC0, \
   1, 0x4a
\
3 2767
Preset = 0x1
ENDMODULE
Module = "last" 0
9
EndModule
Module_Offset = 1
)";

TEST(GsdModules, AreCountedOnTopOfTheCallersCount) {
  const LoadedGsd file = loadGsd(kStation);
  int count = 0;
  EXPECT_EQ(GSD_GetAnzahlModule(file.get(), &count, 0), 0);
  EXPECT_EQ(count, 3);
  EXPECT_EQ(GSD_GetAnzahlModule(file.get(), &count, 10), 0);
  EXPECT_EQ(count, 4);
  EXPECT_EQ(GSD_GetAnzahlModule(file.get(), &count, 20000), 0);
  EXPECT_EQ(count, 4);
}

TEST(GsdModules, FillTheHostsList) {
  const LoadedGsd file = loadGsd(kStation);
  GsdList list{4};
  bool failed = true;
  bool anyPreset = false;
  EXPECT_EQ(GSD_GetAlleModulStringsUndKennungsBytes(file.get(), list.data(), 1, 3, 0), 0);
  EXPECT_EQ(GSD_GetAlleModulNummernAusGSD(file.get(), list.data(), 1, 3, &failed, 0), 0);
  EXPECT_EQ(GSD_GetAllePresetModuleAusGSD(file.get(), list.data(), 1, 3, &anyPreset, 0), 0);
  EXPECT_FALSE(failed);
  EXPECT_TRUE(anyPreset);
  std::vector<std::string> found;
  for (std::size_t index = 0; index < 4; ++index) {
    found.push_back(std::string{list[index].name} + "|" + toHex(list.identifier(index)) + "|" +
                    std::to_string(list[index].moduleNumber) + "|" + std::to_string(list[index].preset));
  }
  EXPECT_THAT(found, testing::ElementsAre("||0|0", "in; 1 |10|7|0", "out|C0 01 4A|32767|1", "last|00|9|0"));

  EXPECT_EQ(GSD_GetAlleModulStringsUndKennungsBytes(file.get(), list.data(), 0, 4, 0), -104);
  EXPECT_EQ(GSD_GetAlleModulStringsUndKennungsBytes(file.get(), list.data(), 0, 0, 0), -102);
  EXPECT_EQ(GSD_GetAlleModulStringsUndKennungsBytes(file.get(), nullptr, 0, 1, 0), -102);
  list[0].name = nullptr;
  EXPECT_EQ(GSD_GetAlleModulStringsUndKennungsBytes(file.get(), list.data(), 0, 1, 0), -102);
}

TEST(GsdModules, AreFetchedByIndexFromAStartLine) {
  const LoadedGsd file = loadGsd(kStation);
  GsdList list{1};
  const auto fetch = [&](int index, int startLine) {
    const int result = GSD_GetModulStringUndKennungsBytes(file.get(), index, list[0].name, list[0].identifierBytes,
                                                          &list[0].identifierCount, startLine);
    return result == 0 ? list[0].name + toHex(list.identifier(0)) : std::to_string(result);
  };
  EXPECT_EQ(fetch(1, 0), " in; 1 10");
  EXPECT_EQ(fetch(1, 3), " in; 1 10");
  EXPECT_EQ(fetch(2, 3), "outC0 01 4A");
  EXPECT_EQ(file->lineCursor, 11);
  EXPECT_EQ(fetch(2, 4), "last00");
  EXPECT_EQ(fetch(1, 10), "last00");
  EXPECT_EQ(fetch(4, 0), "-104");
  EXPECT_EQ(fetch(-1, 3), "-104");
  EXPECT_EQ(fetch(0, 0), "-102");
}

TEST(GsdModules, AContinuedListGoesOnBehindCommentsAndEmptyLines) {
  const std::pair<std::string, std::string> cases[] = {
      {"; outputs\n\n 0x20, \\\n;\n48,0 ; last\n7", "10 20 30 00"},
      {";" + std::string(500, '1') + "\n0x20", "10 20"},
      {";0x20\nEndModule", "10"},
      {";0x20\n7\nEndModule", "10"},
      {"\n500_supp = 1", "10"},
  };
  for (const auto& [rest, identifier] : cases) {
    const LoadedGsd file = loadGsd("Module = \"m\" 0x10, \\\n" + rest);
    GsdList list{1};
    EXPECT_EQ(GSD_GetAlleModulStringsUndKennungsBytes(file.get(), list.data(), 0, 1, 0), 0) << rest;
    EXPECT_EQ(toHex(list.identifier(0)), identifier) << rest;
  }
}

TEST(GsdModules, MalformedOnesAreRefused) {
  GsdList list{1};
  bool flag = false;
  const auto line = [&](const std::string& text) {
    return GSD_GetAlleModulStringsUndKennungsBytes(loadGsd("Module = " + text).get(), list.data(), 0, 1, 0);
  };
  EXPECT_EQ(line('"' + std::string(70, 'n') + "\" " + repeated("0x10,", 244)), 0);
  EXPECT_EQ(list[0].identifierCount, 244);
  // What each leaves in the record: its name, and the identifier bytes read before the fault.
  const std::pair<std::string, std::string> cases[] = {
      {"\"n\" " + repeated("0x10,", 245), "n|" + toHex(std::vector<unsigned char>(244, 0x10))},
      {"\"n\" 0x10, 0x100", "n|10"},
      {"\"n\" 0x100", "n|"},
      {"\"n\"", "n|"},
      {'"' + std::string(71, 'n') + "\" 1", std::string(71, 'n') + "|C0"},
      {'"' + std::string(90, 'n'), std::string(71, 'n') + "|C0"},
      {"\"n 1", "n 1|C0"},
      {"n 1", "?|C0"},
  };
  for (const auto& [bad, left] : cases) {
    list[0].name[0] = '?';
    list[0].name[1] = '\0';
    list[0].identifierBytes[0] = 0xC0;
    list[0].identifierCount = 1;
    EXPECT_EQ(line(bad), -104) << bad;
    EXPECT_EQ(list[0].name + ("|" + toHex(list.identifier(0))), left) << bad;
  }
  for (const std::string bad : {"; comment\n1", "1 ; comment", "0", "0x1", "32768", "EndModule", ""}) {
    flag = false;
    EXPECT_EQ(GSD_GetAlleModulNummernAusGSD(loadGsd("Module = \"n\" 0\n" + bad).get(), list.data(), 0, 1, &flag, 0), -1)
        << bad;
    EXPECT_TRUE(flag);
  }
  EXPECT_EQ(GSD_GetAllePresetModuleAusGSD(loadGsd("Module = \"n\" 0\nPreset = yes").get(), list.data(), 0, 1, &flag, 0),
            -124);
}

TEST(GsdModules, IdentifiersGiveInputAndOutputBytes) {
  // The result, input bytes, output bytes, input words, output words.
  const std::pair<const char*, std::vector<int>> cases[] = {
      {"13", {1, 4, 0, 0, 0}},       {"A3", {1, 0, 4, 0, 0}},           {"31", {1, 2, 2, 0, 0}},
      {"5F", {1, 32, 0, 1, 1}},      {"00", {1, 0, 0, 0, 0}},           {"80 45", {1, 0, 12, 0, 1}},
      {"C0 03 41", {1, 4, 4, 1, 0}}, {"42 FF 0102", {1, 128, 0, 1, 0}}, {"40 01 02", {0, 0, 0, 0, 0}},
      {"C0 01", {0, 0, 0, 0, 0}},    {"11 20", {0, 0, 0, 0, 0}},        {"", {0, 9, 9, 9, 9}},
  };
  for (const auto& [identifier, expected] : cases) {
    std::vector<unsigned char> bytes = hex(identifier);
    GSD_Liste_Struct module{.identifierCount = static_cast<std::uint16_t>(bytes.size()),
                            .identifierBytes = bytes.data()};
    unsigned short inputs = 9;
    unsigned short outputs = 9;
    int inputWords = 9;
    int outputWords = 9;
    const int result = GSD_GetEAAnzahlBytesAusGSDKennungsByte(&module, &inputs, &outputs, &outputWords, &inputWords);
    EXPECT_EQ((std::vector<int>{result, inputs, outputs, inputWords, outputWords}), expected) << identifier;
  }
}

}  // namespace
}  // namespace tq4::test
