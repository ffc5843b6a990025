#include <gmock/gmock.h>

#include <utility>

#include "gsd/host.h"
#include "gsd/station_queries.h"

namespace tq4::test {
namespace {

using NumberAnswer = std::pair<int, int>;
using TextAnswer = std::pair<int, std::string>;

template <typename Output>
NumberAnswer ask(int (*query)(GsdRecord*, Output*, int), std::string_view text, int startLine = 0) {
  Output output = 77;
  const int result = query(loadGsd(text).get(), &output, startLine);
  return {result, output};
}

TextAnswer askText(int (*query)(GsdRecord*, char*, int), std::size_t size, const LoadedGsd& file, int startLine = 0) {
  std::vector<char> output(size, '?');
  const int result = query(file.get(), output.data(), startLine);
  return {result, output.data()};
}

TEST(GsdStation, EachQueryReadsItsOwnKeywordAndChecksItsArguments) {
  forEachNumberQuery([](const auto& query, auto output) {
    SCOPED_TRACE(query.keyword);
    const std::string word = query.keyword;
    const std::string text = word + "_required = 0\nX_" + word + " = 0\n;" + word + " = 0\n " + word + "=0X1\n";
    EXPECT_EQ(ask(query.run, text), NumberAnswer(0, 1));
    EXPECT_NE(ask(query.run, text, 4).second, 1);
    EXPECT_EQ(ask(query.run, text, -1).first, -102);
    EXPECT_EQ(query.run(nullptr, &output, 0), -102);
    EXPECT_EQ(query.run(loadGsd(text).get(), nullptr, 0), -102);
  });
}

TEST(GsdStation, ConvertsEachKindOfValue) {
  const struct {
    NumberAnswer got;
    NumberAnswer expected;
  } cases[] = {
      {ask(GSD_GetUpdateAlarmSuppVonStation, "Update_Alarm_supp = 257"), {0, 0}},
      {ask(GSD_GetFreezeModeSuppVonStation, "FREEZE_MODE_SUPP = 2"), {0, 2}},
      {ask(GSD_GetFreezeModeSuppVonStation, "Freeze_Mode_supp = -1"), {0, 0}},
      {ask(GSD_GetFreezeModeSuppVonStation, "Freeze_Mode_supp 1"), {0, 0}},
      {ask(GSD_GetDiagUpdateDelayVonStation, "Diag_Update_Delay = 300"), {-1, 0}},
      {ask(GSD_GetC1ResponseTimeoutVonStation, "C1_Response_Timeout = 0x1f40"), {0, 8000}},
      {ask(GSD_GetC1ResponseTimeoutVonStation, "C1_Response_Timeout = 0x12345"), {-1, 0}},
      {ask(GSD_GetMaxInputLenVonStation, ""), {0, 65535}},
      {ask(GSD_GetMaxInputLenVonStation, "Max_Input_Len = 65536"), {0, 65535}},
      {ask(GSD_GetSlaveFamilyVonStation, "Slave_Family = 3@Box@4x"), {0, 3}},
      {ask(GSD_GetIdentNummerVonStation, "Ident_Number = 0x80f3"), {0, 0x80F3}},
      {ask(GSD_GetIdentNummerVonStation, "Ident_Number = 0x80\\\n  F3"), {0, 0x80F3}},
      {ask(GSD_GetIdentNummerVonStation, "Ident_Number = 40000"), {0, 40000}},
      {ask(GSD_GetIdentNummerVonStation, "Ident_Number = 80F3"), {-1, 0}},
      {ask(GSD_GetIdentNummerVonStation, "Ident_Number = 0x180F3"), {-1, 0}},
      {ask(GSD_GetIdentNummerVonStation, ""), {-1, 0}},
      {ask(GSD_IstGeraetModular, ""), {0, 0}},
      {ask(GSD_IstGeraetModular, "Modular_Station"), {-107, 0}},
      {ask(GSD_IstGeraetModular, "Modular_Station = yes"), {-107, 0}},
      {ask(GSD_IstGeraetMasterOderSlave, ""), {-106, 0}},
      {ask(GSD_IstGeraetMasterOderSlave, "Station_Type = 10"), {-106, 0}},
      {ask(GSD_GetFailSafeVonStation, "Module = \"m\" 0\nFail_Safe = 1\nEndModule"), {0, 1}},
      {ask(GSD_GetFailSafeVonStation, "Info_Text = \"no Fail_Safe = 1\""), {0, 0}},
  };
  for (const auto& test : cases) {
    EXPECT_EQ(test.got, test.expected) << "case " << &test - cases;
  }
}

TEST(GsdStation, DescribesTheFile) {
  const LoadedGsd file = loadGsd("#Profibus_DP\nGSD_Revision = 5\nVendor_Name = \\\n\"V\"\n");
  const LoadedGsd other = loadGsd("; #Profibus_DP\nGSD_Revision = 256");
  int number = 0;
  unsigned char revision = 0;
  EXPECT_EQ(GSD_IstProfibusDPGSDDatei(file.get(), &number), 0);
  EXPECT_EQ(number, 1);
  EXPECT_EQ(GSD_IstProfibusDPGSDDatei(other.get(), &number), 0);
  EXPECT_EQ(number, 0);
  EXPECT_EQ(GSD_GetDateiZeilenNummerFuerVendor_Name(file.get(), &number), 0);
  EXPECT_EQ(number, 3);
  EXPECT_EQ(GSD_GetDateiZeilenNummerFuerVendor_Name(other.get(), &number), -126);
  EXPECT_EQ(number, 0);
  EXPECT_EQ(GSD_GetGSDRevisionVonGSDDatei(file.get(), &revision), 0);
  EXPECT_EQ(revision, 5);
  EXPECT_EQ(GSD_GetGSDRevisionVonGSDDatei(other.get(), &revision), -128);
  EXPECT_EQ(GSD_GetGSDRevisionVonGSDDatei(loadGsd("GSD_Revision = 0").get(), &revision), -128);
}

TEST(GsdStation, ReadsEveryBaudRate) {
  int bit = 0;
  for (const std::string rate : {"9.6", "19.2", "45.45", "93.75", "187.5", "500", "1.5M", "3M", "6M", "12M"}) {
    EXPECT_EQ(ask(GSD_GetUnterstuetzteBaudratenVonStation, rate + "_supp = 1"), NumberAnswer(0, 1 << bit));
    Max_Tsdr_Fuer_Baudrate_Struct d{7, 7, 7, 7, 7, 7, 7, 7, 7, 7};
    EXPECT_EQ(GSD_GetMaxTsdrWerteVonStation(loadGsd("MaxTsdr_" + rate + " = 0x3c").get(), &d, 0), 0);
    std::vector<int> expected(10);
    expected[bit++] = 60;
    EXPECT_THAT(expected, testing::ElementsAre(d.at9k6, d.at19k2, d.at45k45, d.at93k75, d.at187k5, d.at500k, d.at1M5,
                                               d.at3M, d.at6M, d.at12M));
  }
  EXPECT_EQ(ask(GSD_GetUnterstuetzteBaudratenVonStation, "12M_supp=1\n3M_supp=0\n9.6_supp=1"), NumberAnswer(0, 0x201));
  Max_Tsdr_Fuer_Baudrate_Struct delays{.at3M = 7};
  EXPECT_EQ(GSD_GetMaxTsdrWerteVonStation(loadGsd("MaxTsdr_3M = -1").get(), &delays, 0), 0);
  EXPECT_EQ(delays.at3M, 7);
}

TEST(GsdStation, TextsNeverExceedTheirBuffers) {
  const struct {
    int (*query)(GsdRecord*, char*, int);
    std::string keyword;
    std::size_t longest;
    int absent;
    int malformed;
  } cases[] = {
      {GSD_GetVendorNameString, "Vendor_Name", 35, 0, -126},  {GSD_GetModelNameString, "Model_Name", 70, -105, -105},
      {GSD_GetOrderNumberString, "OrderNumber", 70, 0, -123}, {GSD_GetBMPDateiNameString, "Bitmap_Device", 35, 0, -125},
      {GSD_GetInfoTextString, "Info_Text", 256, 0, -123},
  };
  for (const auto& test : cases) {
    SCOPED_TRACE(test.keyword);
    const std::string full(test.longest, 'a');
    const auto read = [&](const std::string& value, int startLine = 0) {
      return askText(test.query, test.longest + 1, loadGsd(test.keyword + " = " + value), startLine);
    };
    const TextAnswer overlong = test.keyword == "Info_Text" ? TextAnswer(0, full) : TextAnswer(test.malformed, "");
    EXPECT_EQ(read('"' + full + '"'), TextAnswer(0, full));
    EXPECT_EQ(read('"' + full + "a\""), overlong);
    EXPECT_EQ(read('"' + full), overlong);
    EXPECT_EQ(read("bare"), TextAnswer(test.malformed, ""));
    EXPECT_EQ(read("\"a\"", 1), TextAnswer(test.absent, ""));
  }
}

TEST(GsdStation, ReadsLogicalLines) {
  const auto info = [](const std::string& text, int startLine = 0) {
    return askText(GSD_GetInfoTextString, GSD_INFO_TEXT_SIZE, loadGsd(text), startLine).second;
  };
  EXPECT_EQ(info("Info_Text = \"a; \\  \n b; c\" ; \"d\""), "a;  b; c");
  EXPECT_EQ(info("Info_Text = \\ ; \"a\n\"b\""), "b");
  EXPECT_EQ(info("; a comment does not go on \\\nInfo_Text = \"a\" \\"), "a");
  EXPECT_EQ(info(std::string(395, ' ') + "Info_Text = \"a\""), "a");
  EXPECT_EQ(info(";" + std::string(400, ' ') + "Info_Text = \"a\"\nInfo_Text = \"b\""), "b");
  EXPECT_EQ(info("Info_Text = \"a\" \\\nInfo_Text = \"b\"", 1), "b");
}

TEST(GsdStation, FindsTheBitmapBesideTheFile) {
  TempFolder folder;
  const std::string tooLong = "long" + std::string(31, 'x') + ".bmp";
  for (const char* name : {"exact.bmp", "exact_n.bmp", "valve_s.BMP", "Valve_n.bmp", "valve_a.txt", tooLong.c_str()}) {
    folder.writeText(name, "");
  }
  folder.enter();
  const auto bitmap = [&](const std::string& name) {
    const std::string path = folder.writeText("a.gsd", "Bitmap_Device = \"" + name + '"');
    TextAnswer answer = askText(GSD_GetBMPDateiNameString, GSD_BITMAP_NAME_SIZE, loadGsdFile(path));
    EXPECT_EQ(askText(GSD_GetBMPDateiNameString, GSD_BITMAP_NAME_SIZE, loadGsdFile("a.gsd")), answer);
    return answer;
  };
  EXPECT_EQ(bitmap("VALVE"), TextAnswer(0, "Valve_n"));
  for (const char* kept : {"EXACT", "missing", "long", ""}) {
    EXPECT_EQ(bitmap(kept), TextAnswer(0, kept));
  }
  for (const char* unsafe : {"../a", "..\\a", "C:a", "*", "exac?"}) {
    EXPECT_EQ(bitmap(unsafe), TextAnswer(-125, ""));
  }
}

TEST(GsdStation, ARecordWithoutLinesIsNeverSearched) {
  const auto empty = std::make_unique<GsdRecord>();
  unsigned char value = 1;
  char name[GSD_VENDOR_NAME_SIZE];
  EXPECT_EQ(GSD_GetFailSafeVonStation(empty.get(), &value, 0), 0);
  EXPECT_EQ(value, 0);
  EXPECT_EQ(GSD_IstGeraetModular(empty.get(), &value, 0), -102);
  EXPECT_EQ(GSD_GetVendorNameString(empty.get(), name, 0), -102);
}

}  // namespace
}  // namespace tq4::test
