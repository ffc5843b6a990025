#include <gmock/gmock.h>

#include "gsd/host.h"
#include "harness/hex.h"

namespace tq4::test {
namespace {

using testing::ElementsAre;
using testing::SizeIs;

std::vector<std::string> storedLines(std::string_view text) {
  const LoadedGsd file = loadGsd(text);
  return {file->lines, file->lines + file->lineCount};
}

TEST(GsdFile, StoresLinesAlikeOnEverySystem) {
  EXPECT_THAT(storedLines(""), ElementsAre(""));
  EXPECT_THAT(storedLines("\xEF\xBB\xBF#a\r\n\tb\xE4 ; c\\\nd\re\n"), ElementsAre("#a", " b\xE4 ; c\\", "d\re", ""));
  EXPECT_THAT(storedLines("a\r\nb\x1A\nc"), ElementsAre("a", "b"));
  EXPECT_THAT(storedLines(std::string(1000, 'a')), ElementsAre(SizeIs(399), SizeIs(399), SizeIs(202)));
  EXPECT_THAT(storedLines(std::string(399, 'a') + "\r\nb"), ElementsAre(SizeIs(399), "", "b"));
}

TEST(GsdFile, HoldsAtMost12000Lines) {
  const std::string lines = repeated(std::string(398, 'a') + "\r\n", 11999) + "last";
  EXPECT_EQ(storedLines(lines).back(), "last");
  EXPECT_EQ(loadGsd(lines + "\n"), nullptr);
  EXPECT_EQ(loadGsd(lines + lines), nullptr);
}

TEST(GsdFile, RefusesWhatIsNoFile) {
  const TempFolder folder;
  folder.writeText("a.gsd", "");
  EXPECT_EQ(GSD_GSDDateiInVerwaltungsStructEinlesen(nullptr, nullptr), nullptr);
  for (const std::string& path : {std::string{}, folder.file("missing.gsd"), folder.path().string(),
                                  folder.file(repeated("./", 180) + "a.gsd")}) {
    EXPECT_EQ(loadGsdFile(path), nullptr) << path;
  }
  EXPECT_EQ(GSD_GSDDateiVerwaltungsStrukturLoeschen(nullptr), 1);
}

TEST(GsdFile, IsFoundAgainByItsExactPath) {
  const TempFolder folder;
  const LoadedGsd first = loadGsdFile(folder.writeText("a.gsd", ""));
  const LoadedGsd second = loadGsdFile(folder.writeText("b.gsd", ""));
  GsdRecord* records[] = {first.get(), nullptr, second.get()};
  const auto find = GSD_GetIndexVonGSDDateiInGsdDateiVerwaltStructArray;
  EXPECT_EQ(find(records, 3, folder.file("b.gsd").data()), 2);
  EXPECT_EQ(find(records, 2, folder.file("b.gsd").data()), -1);
  EXPECT_EQ(find(records, 3, folder.file("B.gsd").data()), -1);
  EXPECT_EQ(find(records, 3, nullptr), -1);
  EXPECT_EQ(find(nullptr, 3, first->path), -1);
}

TEST(GsdByteList, ReadsBytesAndNothingElse) {
  const struct {
    std::string text;
    int result;
    const char* bytes;
  } cases[] = {
      {"0x10, 5 ,,255", 0, "10 05 FF"},
      {"0xaF,0X12,0x7,0x0012,010", 0, "AF 12 07 12 0A"},
      {"0x10 remark", 0, "10"},
      {"1,256", -111, "01"},
      {"1,0x100", -111, "01"},
      {"18446744073709551617", -111, ""},
      {"0x10 0x20", -111, ""},
      {"0x1G", -111, ""},
      {"-0", -111, ""},
      {" , ", -111, ""},
      {"", -102, ""},
  };
  std::vector<unsigned char> bytes(GSD_PARAMETER_SIZE);
  unsigned short count = 0;
  for (auto [text, result, expected] : cases) {
    SCOPED_TRACE(text);
    count = 0;
    EXPECT_EQ(GSD_HexAngabeLesen(text.data(), ',', bytes.data(), &count), result);
    EXPECT_THAT(std::span(bytes.data(), count), IsHex(expected));
  }
  EXPECT_EQ(GSD_HexAngabeLesen(repeated("1;", 502).data(), ';', bytes.data(), &count), -111);
  EXPECT_EQ(count, 501);
}

TEST(GsdByteList, BehindAnEqualsSignLosesItsBlanksInPlace) {
  unsigned char bytes[2];
  unsigned short count = 0;
  char line[] = "My key = 0x1f , 2 ";
  EXPECT_EQ(GSD_AngabeIstGleichHexWerteAuswerten(line, ';', bytes, &count), 1);
  EXPECT_THAT(std::span(bytes, count), IsHex("1F 02"));
  EXPECT_STREQ(line, "My key =0x1f,2");
  for (std::string bad : {"1,2", "key =", "key = 300"}) {
    EXPECT_EQ(GSD_AngabeIstGleichHexWerteAuswerten(bad.data(), ',', bytes, &count), 0) << bad;
  }
}

}  // namespace
}  // namespace tq4::test
