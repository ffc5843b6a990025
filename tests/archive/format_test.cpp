// The bytes of the descriptor and of the archive's block.
#include <sstream>

#include "archive/archive_block.h"
#include "archive/descriptor.h"
#include "harness/hex.h"

namespace tq4::archive {
namespace {

using test::IsHex;
using Buffer = std::vector<std::uint8_t>;

constexpr pdu::TimeStamp kMade{0xA1, 0xA2, 0xA3, 0xA4, 0xA5, 0xA6};
const std::string kFooterHex = "'STEP 7                  ' 0000136B 0000000000000000";

Buffer descriptor(Form form, const Texts& texts, std::uint32_t size = 2) {
  ByteBuffer<kLongestDescriptor> image;
  EXPECT_TRUE(Archiv_SDB32768Zusammenstellen(form, {texts, size, kMade}, image));
  return {image.written().begin(), image.written().end()};
}

TEST(Descriptor, IsLaidOutInBothForms) {
  const std::string rest =
      "E100 0008 0008 0064 E200 005C 0E00  0106 01000000  0206 01000000  0306 03000000  0404 'A' 00  0506 'AB' 0000 "
      "0604 0000  0708 04EF6D80122C  0808 04EF6D80122C  0908 04EF6D80122C  0A06 'ABC' 00  0B06 539E0400 "
      "0C06 F2CB0100  0D06 42CC0100  0E06 '1.0' 00  E300 000C 0108 8001 A1A2A3A4A5A6" +
      kFooterHex;
  const std::string stamps = "80000000 A1A2A3A4A5A6 04EF6D80122C";
  EXPECT_THAT(descriptor(Form::LoadMemory, {"A", "AB", "ABC"}, 0x1CBF2),
              IsHex("7070 0302070B 8000 000000BC" + stamps + "00000072 00000002 02FF" + rest));
  EXPECT_THAT(descriptor(Form::MemoryCard, {"A", "AB", "ABC"}, 0x1CBF2),
              IsHex("7070 0302070B 8000 000000C0" + stamps + "00000072 00000006 06FF00000000" + rest));
}

TEST(Descriptor, HoldsTextsOfUpTo251Characters) {
  const std::string longest(251, 'x');
  EXPECT_EQ(descriptor(Form::MemoryCard, {longest, longest, longest}).size(), 938U);
  const std::string tooLong(252, 'x');
  for (const Texts& texts : {Texts{tooLong, "", ""}, Texts{"", tooLong, ""}, Texts{"", "", tooLong}}) {
    ByteBuffer<2000> image;
    EXPECT_FALSE(Archiv_SDB32768Zusammenstellen(Form::LoadMemory, {texts, 2, kMade}, image));
  }
}

TEST(Descriptor, GivesBackOnlyAnExtensionThatIsSafeInAFileName) {
  for (const Form form : {Form::LoadMemory, Form::MemoryCard}) {
    for (const char* good : {"zip", "AB", "\xE4_1"}) {
      EXPECT_EQ(Archiv_SDB32768DateiendungErmitteln(descriptor(form, {"first", "second", good})), good);
    }
    for (const char* bad :
         {"", "a", "four", "a\\b", "/..", "a:", "a*", "a?", "a\"", "<a", "a>", "a|b", "ab\n", "a\x1F", "a\x7F"}) {
      EXPECT_EQ(Archiv_SDB32768DateiendungErmitteln(descriptor(form, {"", "", bad})), std::nullopt) << bad;
    }
  }
}

TEST(Descriptor, ThatIsDamagedHasNoExtension) {
  constexpr std::size_t kFirstRecord = 52;
  constexpr std::size_t kTenthRecord = kFirstRecord + 54;
  const Buffer sound = descriptor(Form::LoadMemory, {"", "", "zip"});
  const std::pair<std::size_t, std::uint8_t> damages[] = {
      {kFirstRecord, 2}, {kFirstRecord + 1, 0}, {kFirstRecord + 1, 0xFF}, {kTenthRecord, 11}, {kTenthRecord + 2, 0}};
  for (const auto& damage : damages) {
    Buffer image = sound;
    image.at(damage.first) = damage.second;
    EXPECT_EQ(Archiv_SDB32768DateiendungErmitteln(image), std::nullopt) << damage.first;
  }
  EXPECT_EQ(Archiv_SDB32768DateiendungErmitteln(Bytes{sound}.first(kTenthRecord + 50)), std::nullopt);
  EXPECT_EQ(Archiv_SDB32768DateiendungErmitteln(Bytes{sound}.first(kTenthRecord + 51)), "zip");
}

Buffer readInPieces(ByteSource& source, std::size_t pieceSize) {
  Buffer all(source.size());
  for (std::size_t offset = 0; offset < all.size(); offset += pieceSize) {
    EXPECT_TRUE(source.read(MutableBytes{all}.subspan(offset, std::min(pieceSize, all.size() - offset))));
  }
  return all;
}

TEST(ArchiveBlock, IsTheSameWhereverItIsCut) {
  const std::string stamps = "80000000 A1A2A3A4A5A6 04EF6D80122C";
  const std::pair<Form, std::string> heads[] = {
      {Form::LoadMemory, "7070 0302070B 8001 00000050" + stamps + "00000006 00000002 02FF"},
      {Form::MemoryCard, "7070 0302070B 8001 00000054" + stamps + "0000000A 00000006 06FF00000000"}};
  for (const auto& head : heads) {
    for (std::size_t pieceSize = 1; pieceSize < 100; ++pieceSize) {
      SCOPED_TRACE(pieceSize);
      std::istringstream in{"hello, the file has grown"};
      ArchiveSource source{head.first, 32769, kMade, in, 5, asBytes("descriptor"), asBytes("more")};
      const Buffer block = readInPieces(source, pieceSize);
      ASSERT_THAT(block, IsHex(head.second + "'hello' 00" + kFooterHex + "'descriptormore'"));

      std::ostringstream out;
      ArchiveSink sink{out, [](std::size_t) {}};
      for (std::size_t offset = 0; offset < block.size(); offset += pieceSize) {
        EXPECT_EQ(sink.complete(), offset >= headSize(head.first) + 6);
        ASSERT_TRUE(sink.write(Bytes{block}.subspan(offset, std::min(pieceSize, block.size() - offset))));
      }
      EXPECT_TRUE(sink.complete());
      ASSERT_EQ(out.str(), std::string("hello\0", 6));
    }
  }
}

}  // namespace
}  // namespace tq4::archive
