#include <gmock/gmock.h>

#include "gsd/host.h"
#include "harness/hex.h"

namespace tq4::test {
namespace {

using testing::ElementsAre;

std::string definition(const std::string& number, const std::string& body) {
  return "ExtUserPrmData = " + number + " \"name\"\n" + body + "\nEndExtUserPrmData\n";
}
std::string module(const std::string& body) { return "Module = \"m\" 0\n" + body + "\nEndModule\n"; }

int readModules(const LoadedGsd& file, GsdList& list, unsigned short count = 1) {
  return GSD_GetDefaultUserPrmDataDefinitionVonAllenModulen(file.get(), list.data(), 0, count, 0);
}

// The bytes, or the error code.
std::string moduleBytes(const std::string& text, std::uint16_t length = 0) {
  GsdList list{1};
  list[0].userParameterLength = length;
  const int result = readModules(loadGsd(text), list);
  return result == 0 ? toHex(list.parameters(0)) : std::to_string(result);
}

std::string stationBytes(const std::string& text, std::uint16_t length = 0) {
  GsdList list{1};
  list[0].userParameterLength = length;
  const int result = GSD_GetDefaultUserPrmDataDefinitionVonStation(loadGsd(text).get(), &list[0], 0);
  return result == 0 ? toHex(list.parameters(0)) : std::to_string(result);
}

const std::string kConst = "\nExt_User_Prm_Data_Const";
const std::string kRef = "\nExt_User_Prm_Data_Ref";

TEST(GsdParameters, EachTypeWritesItsDefaultOverTheConstants) {
  const struct {
    const char* typeLine;
    int type;
    const char* bytes;
    int kind;
    std::vector<int> values;
  } cases[] = {
      {"Bit(0) 1 0-1", 4, "AA AB", 100, {0, 1}},
      {"bit (3) 0", 4, "AA A2", 100, {0, 1}},
      {"Bit(2) 2 0,1", 4, "AA AE", 100, {0, 1}},
      {"BitArea(2-4) 5 1, 5 ,7 ; three", 3, "AA B6", 101, {1, 5, 7}},
      {"Bit(4-7) 12 0-15", 3, "AA CA", 100, {0, 15}},
      {"Unsigned8 10 10-0xFF", 2, "AA 0A", 100, {10, 255}},
      {"Unsigned8 0XfE 0 - 0xfe", 2, "AA FE", 100, {0, 254}},
      {"Unsigned16 0x1f40 0x1f40, \\\n 65535", 1, "AA 1F 40", 101, {8000, 65535}},
      {"Unsigned32 4294967294 2147483648-4294967295", 5, "AA FF FF FF FE", 100, {INT32_MIN, -1}},
      {"Signed8 -128 -128--1", 7, "AA 80", 100, {-128, -1}},
      {"Signed16 0x100 -32768, 256", 6, "AA 01 00", 101, {-32768, 256}},
      {"Signed16 1 -10-0x10", 6, "AA 00 01", 100, {-10, 16}},
      {"Unsigned8 1 0x00-FF", 2, "AA 01", 100, {0, 255}},
      {"Signed32 -2 -2147483648-2147483647 7", 8, "AA FF FF FF FE", 100, {INT32_MIN, INT32_MAX}},
  };
  for (const auto& test : cases) {
    SCOPED_TRACE(test.typeLine);
    const LoadedGsd file =
        loadGsd(definition("12", "Unsigned8 9 0-9") + module(kRef + "( 1 ) = 1" + kConst + "(0) = 0xAA,170") +
                definition("1", std::string{"Changeable = 1\n"} + test.typeLine));
    GsdList list{1};
    ASSERT_EQ(readModules(file, list), 0);
    EXPECT_THAT(list.parameters(0), IsHex(test.bytes));
    const Ext_User_Prm_Data_InfoStruct& read = *file->definitions[0];
    EXPECT_EQ(read.type, test.type);
    EXPECT_EQ(read.kind, test.kind);
    EXPECT_EQ(std::vector<int>(read.values, read.values + read.valueCount), test.values);
  }
}

TEST(GsdParameters, MalformedDefinitionsAreRefused) {
  const auto read = [](const std::string& body) { return moduleBytes(definition("1", body) + module(kRef + "(0)=1")); };
  EXPECT_EQ(read("Unsigned8 1 " + repeated("#,", 50)), "01");
  EXPECT_EQ(read("Unsigned8 1 " + repeated("#,", 51)), "-114");
  for (const char* bad : {"",
                          "Bit(8) 0 0-1",
                          "Bit(0) 8 0-1",
                          "Bit(0 1",
                          "BitArea(0-8) 0 0-1",
                          "BitArea(3) 0 0-1",
                          "BitArea(4-2) 1 0-7",
                          "BitArea(4-5) 4 0-4",
                          "Unsigned8 1F 0-255",
                          "Unsigned8 256 0-255",
                          "Unsigned8 0 0-256",
                          "Unsigned8 0",
                          "Unsigned8 5 5",
                          "Unsigned8 0 0,-1",
                          "Unsigned8 none 0-1",
                          "Unsigned16 0x10000 0-1",
                          "Unsigned16 0 0,65536",
                          "Unsigned32 0 0-4294967296",
                          "Unsigned32 -1 0-1",
                          "Signed8 0 -129-0",
                          "Signed16 0 0,32768",
                          "Signed32 2147483648 0-1",
                          "Bit(0) 0\nPrm_Text_Ref = none"}) {
    EXPECT_EQ(read(bad), "-114") << bad;
  }
  EXPECT_EQ(moduleBytes(module(kRef + "(0)=1")), "-114");
}

TEST(GsdParameters, TheLengthCoversTheLastByteWritten) {
  EXPECT_EQ(moduleBytes(module("")), "");
  EXPECT_EQ(moduleBytes(module(kConst + "(0)=1" + kConst + "(0)=2")), "02");
  EXPECT_EQ(moduleBytes(module(kConst + "(0x1)=1,2"), 2), "00 01 02");
  EXPECT_EQ(moduleBytes(module(kConst + "(0)=1"), 3), "01 00 00");
  EXPECT_EQ(stationBytes(kConst + "(1)=1,2", 3), "00 01 02");
  EXPECT_EQ(stationBytes(kConst + "(1)=1,2", 2), "-112");
}

TEST(GsdParameters, NoLineWritesPastTheBuffer) {
  const std::string word = definition("1", "Unsigned16 0x0102 0-999");
  const std::string full = repeated("00 ", 499) + "01 02";
  const struct {
    std::string line;
    std::string inModule;
    std::string inStation;
  } cases[] = {
      {kConst + "(499) = 1,2", full, full},
      {kConst + "(500) = 1,2", "-104", "-112"},
      {kConst + "(0) = " + repeated("1,", 600), "-104", "-112"},
      {kConst + "(-1) = 1", "-104", "-112"},
      {kConst + "(4294967296) = 1", "-104", "-112"},
      {kConst + " = 1", "-104", "-112"},
      {kConst + "(0) = 0x100", "-104", "-112"},
      {kConst + "(0) = 256", "-112", "-112"},
      {kRef + "(499) = 1", full, full},
      {kRef + "(500) = 1", "-113", "-113"},
      {kRef + "(0) = 65537", "-113", "-113"},
      {kRef + " = 1", "-113", "-113"},
      {repeated(kRef + "(0) = 1", 350), "01 02", "01 02"},
      {repeated(kRef + "(0) = 1", 351), "-121", "-121"},
  };
  for (const auto& test : cases) {
    SCOPED_TRACE(test.line.substr(0, 50));
    EXPECT_EQ(moduleBytes(word + module(test.line)), test.inModule);
    EXPECT_EQ(stationBytes(word + test.line), test.inStation);
  }
}

TEST(GsdParameters, StationAndModulesKeepToTheirOwnLinesAndShareDefinitions) {
  const LoadedGsd file =
      loadGsd("PrmText=5\nText(0x10) = \"a; b\"\n\nText (-1)=\"" + std::string(120, 't') + "\"\nEndPrmText\n" +
              "ExtUserPrmData=1 \"[SlotNumber]\"\nPrm_Text_Ref=5\nUnsigned8 1 0-9\nEndExtUserPrmData\n" +
              "ExtUserPrmData=2 \"" + std::string(120, 'n') + "\"\nUnsigned8 2 0-9\nEndExtUserPrmData\n" +
              module(kConst + "(0)=7" + kRef + "(1)=1") + kConst + "(1)=8" + kRef + "(0)=2\n" +
              module("F_Ext_User_Prm_Data_Ref(5)=2" + kRef + "(2)=1"));
  GsdList list{4};
  ASSERT_EQ(readModules(file, list, 2), 0);
  EXPECT_EQ(file->definitionCount, 1);
  ASSERT_EQ(GSD_GetDefaultUserPrmDataDefinitionVonStation(file.get(), &list[2], 0), 0);
  ASSERT_EQ(GSD_GetExtUserParameterDataConstVonStation(file.get(), &list[3], 0), 0);
  EXPECT_THAT(list.parameters(0), IsHex("07 01"));
  EXPECT_THAT(list.parameters(1), IsHex("00 00 01"));
  EXPECT_THAT(list.parameters(2), IsHex("02 08"));
  EXPECT_THAT(list.parameters(3), IsHex("00 08"));
  ASSERT_EQ(list[1].referenceCount, 1);
  EXPECT_THAT(*list[1].references[0], testing::FieldsAre(2, 1));

  ASSERT_EQ(file->textListCount, 1);
  const Prm_Text_Def_Struct& texts = *file->textLists[0];
  EXPECT_EQ(texts.number, 5U);
  ASSERT_EQ(texts.textCount, 2);
  EXPECT_THAT(*texts.texts[0], testing::FieldsAre(16, testing::StrEq("a; b")));
  EXPECT_THAT(*texts.texts[1], testing::FieldsAre(-1, testing::StrEq(std::string(99, 't'))));

  EXPECT_EQ(GSD_ExtUserPrmDataBezeichnungenNachSchluesselwortenDurchsuchen(file.get()), 0);
  EXPECT_EQ(file->definitions[0]->slotFlag, 1);
  EXPECT_EQ(file->definitions[1]->slotFlag, 0);
  EXPECT_EQ(file->definitions[1]->name, std::string(99, 'n'));
  EXPECT_EQ(readModules(file, list, 3), -104);
}

TEST(GsdParameters, AModuleEndsAtTheNextOneAtTheLatest) {
  const LoadedGsd file = loadGsd("Module = \"m\" 0x10 EndModule\n" + module(kConst + "(0)=7"));
  GsdList list{2};
  ASSERT_EQ(readModules(file, list, 2), 0);
  EXPECT_THAT(list.parameters(0), IsHex(""));
  EXPECT_THAT(list.parameters(1), IsHex("07"));
}

TEST(GsdParameters, ABadTextListIsNotKeptAndFailsEveryTime) {
  const std::string user = definition("1", "Bit(0) 0\nPrm_Text_Ref = 1") + module(kRef + "(0)=1");
  const std::string good = "Text(0) = \"a\"\n";
  EXPECT_EQ(moduleBytes(user), "-122");
  EXPECT_EQ(moduleBytes(user + "PrmText = 1\n" + repeated(good, 220)), "00");
  for (const std::string& bad : {std::string{}, good + "Text(1) = \"\"", good + "Text(0x1g) = \"b\"",
                                 good + "Text(1) \"b\"", good + "Other(1) = \"b\"", repeated(good, 221)}) {
    const LoadedGsd file = loadGsd(user + "PrmText = 1\n" + bad + "\nEndPrmText");
    GsdList list{1};
    EXPECT_EQ(readModules(file, list), -122) << bad;
    EXPECT_EQ(readModules(file, list), -122);
    EXPECT_EQ(file->textListCount, 0);
  }
}

TEST(GsdParameters, TheHostMayAddAndChangeDefinitions) {
  const LoadedGsd file =
      loadGsd(definition("1", "Unsigned8 1 0-9") + definition("2", "Unsigned8 2 0-9") + module(kRef + "(0)=1"));
  GsdList list{1};
  ASSERT_EQ(GSD_PrmDataInfoStructAnlegen(file->definitions, &file->definitionCount), 1);
  Ext_User_Prm_Data_InfoStruct& own = *file->definitions[0];
  EXPECT_EQ(GSD_GetExtUserPrmDataInfos(file.get(), 0), -114);
  EXPECT_EQ(GSD_GetExtUserPrmDataInfos(file.get(), 1), -102);
  own.reference = 1;
  EXPECT_EQ(readModules(file, list), -116);
  EXPECT_EQ(GSD_GetExtUserPrmDataInfos(file.get(), 0), 0);
  own.defaultValue = 7;
  EXPECT_EQ(readModules(file, list), 0);
  EXPECT_THAT(list.parameters(0), ElementsAre(7));

  own.reference = 2;
  EXPECT_EQ(readModules(file, list), 0);
  EXPECT_THAT(list.parameters(0), ElementsAre(1));

  file->definitions[1]->reference = 3;
  while (GSD_PrmDataInfoStructAnlegen(file->definitions, &file->definitionCount) == 1) {
  }
  EXPECT_EQ(file->definitionCount, 2000);
  EXPECT_EQ(readModules(file, list), -118);
}

TEST(GsdParameters, ThePlainList) {
  const std::string two = "User_Prm_Data_Len = 0x2\n";
  const std::pair<std::string, std::string> cases[] = {
      {two + "User_Prm_Data = 1,0X2,3", "01 02 03"},
      {"User_Prm_Data = 4,5\n" + two, "04 05"},
      {two, "00 00"},
      {two + "Max_User_Prm_Data_Len = 9", ""},
      {two + "Max_User_Prm_Data_Len = 9\nUser_Prm_Data = 1", "01"},
      {two + "User_Prm_Data = 1" + kConst + "(0) = 2", ""},
      {two + "User_Prm_Data = 1\n" + module(kConst + "(0) = 2"), "01"},
      {"User_Prm_Data = 1", ""},
      {"User_Prm_Data_Len = 0\nUser_Prm_Data = 1", ""},
      {"User_Prm_Data_Len = 237", repeated("00 ", 236) + "00"},
      {"User_Prm_Data_Len = 238", "-109"},
      {"User_Prm_Data_Len = many", "-109"},
      {two + "User_Prm_Data = " + repeated("1,", 238), "-110"},
      {two + "User_Prm_Data = 1,none", "-110"},
  };
  for (const auto& [text, expected] : cases) {
    std::vector<unsigned char> bytes(GSD_USER_PRM_DATA_SIZE, 0xEE);
    unsigned short length = 9;
    const int result = GSD_GetDefaultUserParameterDataVonStation(loadGsd(text).get(), bytes.data(), &length, 0);
    EXPECT_EQ((result == 0 ? "" : std::to_string(result)) + toHex({bytes.data(), length}), expected) << text;
  }
}

TEST(GsdRecords, ADefinitionIsCopiedUpToItsValueCount) {
  Ext_User_Prm_Data_InfoStruct source{.reference = 4, .name = "n", .valueCount = 2, .values = {1, 2, 3}, .slotFlag = 1};
  Ext_User_Prm_Data_InfoStruct copy{.values = {9, 9, 9}};
  EXPECT_EQ(GSD_PrmDataInfoStructKopieren(&copy, &source), 1);
  EXPECT_THAT(std::vector<int>(copy.values, copy.values + 3), ElementsAre(1, 2, 9));
  EXPECT_EQ(copy.slotFlag, 1);
  Ext_User_Prm_Data_InfoStruct* array[] = {&copy, &source};
  EXPECT_EQ(GSD_GetArrayIndexVonPrmDataInfoStruct(array, 2, 4), 0);
  EXPECT_EQ(GSD_GetArrayIndexVonPrmDataInfoStruct(array, 2, 5), -1);
  source.valueCount = 51;
  EXPECT_EQ(GSD_PrmDataInfoStructKopieren(&copy, &source), 0);
  EXPECT_EQ(GSD_PrmDataInfoStructKopieren(&copy, nullptr), 0);
}

TEST(GsdRecords, ATextListIsCopiedIntoRecordsThatExist) {
  Prm_Text_Text_Angabe_Struct text{3, "three"};
  Prm_Text_Def_Struct source{.number = 8, .textCount = 1, .texts = {&text}};
  Prm_Text_Def_Struct copy{};
  EXPECT_EQ(GSD_PrmTextDefStructKopieren(&copy, &source), 0);
  ASSERT_EQ(GSD_PrmTextTextAngabeStructAnlegen(copy.texts, &copy.textCount), 1);
  EXPECT_EQ(GSD_PrmTextDefStructKopieren(&copy, &source), 1);
  EXPECT_STREQ(copy.texts[0]->text, "three");
  Prm_Text_Def_Struct* array[] = {nullptr, &copy};
  EXPECT_EQ(GSD_GetIndexVonPrmTextDefStruct(array, 2, 8), 1);
  source.textCount = 221;
  EXPECT_EQ(GSD_PrmTextDefStructKopieren(&copy, &source), 0);
  EXPECT_EQ(GSD_AllePrmTextTextAngabeStructLoeschen(copy.texts, &copy.textCount), 1);
  EXPECT_EQ(copy.texts[0], nullptr);
  EXPECT_EQ(copy.textCount, 0);
}

TEST(GsdRecords, AReferenceIsCopiedFromTheSecondToTheFirst) {
  Ext_User_Prm_Data_Ref_Angaben_Struct source{.offset = 3, .reference = 12};
  Ext_User_Prm_Data_Ref_Angaben_Struct copy{};
  EXPECT_EQ(GSD_ExtUserPrmDataRefAngabenStructKopieren(&copy, &source), 1);
  EXPECT_THAT(copy, testing::FieldsAre(3, 12));
}

}  // namespace
}  // namespace tq4::test
