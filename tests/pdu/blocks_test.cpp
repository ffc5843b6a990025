// Block names, the directory's answers and the stacks.
#include <array>
#include <cstring>
#include <functional>

#include "harness/sdb0.h"
#include "pdu/answers.h"
#include "pdu/block_information.h"
#include "pdu/mpi_parameters.h"
#include "pdu/stacks.h"

namespace tq4::test {
namespace {

using sim::Buffer;
using testing::ElementsAre;
using testing::FieldsAre;
using testing::Optional;
using testing::StrEq;

using BlockNames = WithId;

TEST_F(BlockNames, GiveBothIds) {
  struct Case {
    std::string name;
    const char* three;
    const char* seven;  // null: no block name
    unsigned short agCode;
  };
  // Blanks and lower case are accepted. The quoted text is ASCII: two digits of type and five of
  // number.
  for (Case c : {Case{" ob 0 01", "08 0001", "'0800001'", 0x3038},
                 {"DB65535", "0A FFFF", "'0A65535'", 0x3041},
                 {"Sdb1000", "0B 03E8", "'0B01000'", 0x3042},
                 {"FC12X", "0C 000C", "'0C00012'", 0x3043},
                 {"SFC4", "0D 0004", "'0D00004'", 0x3044},
                 {"FB0", "0E 0000", "'0E00000'", 0x3045},
                 {"SFB4", "0F 0004", "'0F00004'", 0x3046},
                 {"OB", "08 EEEE", nullptr, 0x3038},
                 {"DB65536", "0A EEEE", nullptr, 0x3041},
                 {"DB4294967297", "0A EEEE", nullptr, 0x3041},
                 {"DB-1", "0A EEEE", nullptr, 0x3041},
                 {"DBX1", "0A EEEE", nullptr, 0x3041},
                 {"S4", "EE EEEE", nullptr, 0},
                 {"", "EE EEEE", nullptr, 0}}) {
    SCOPED_TRACE(c.name);
    // The fill byte EE shows what an export leaves alone. A bad number still gets its type byte
    // written, as in 08 EEEE; an unknown type changes nothing.
    Buffer three(3, 0xEE);
    Buffer seven(7, 0xEE);
    EXPECT_EQ(MPI_V2_MPI_GetBausteinDreiByteKennung(c.name.data(), three.data()), c.seven != nullptr);
    EXPECT_THAT(three, IsHex(c.three));
    // The seven bytes are written completely or not at all, unlike the three above.
    EXPECT_EQ(MPI_V2_MPI_GetBausteinAsciiSiebenByteKennung(id, c.name.data(), seven.data()), c.seven != nullptr);
    EXPECT_THAT(seven, IsHex(c.seven != nullptr ? c.seven : "EE EEEE EEEE EEEE"));
    // The code depends on the type alone, so it is returned even for a name whose number is
    // missing or too large; 0x3041 is the characters 0 and A.
    EXPECT_EQ(MPI_V2_MPI_GetBstAGKennung(id, c.name.data()), c.agCode);
  }
}

using DirectoryAnswers = WithId;

TEST_F(DirectoryAnswers, CountsComeInOneOrderOnly) {
  Records counts{std::vector<AnzahlBausteineImAGStruct>(7)};
  // The answer is taken by value, because the export wants a writable pointer and each call should
  // start from its own copy.
  const auto evaluate = [&](Answer answer) {
    return MPI_V2_MPI_Auswerten_AnzahlBausteineImAG(id, answer.data(), answer.length(), counts.data());
  };
  const Answer sound = Answer::with(hex("'08'0001 '0E'0002 '0C'0003 '0A'0834 '0B'0005 '0D'0006 '0F'0007"), "0C FF09");
  ASSERT_TRUE(evaluate(sound));
  EXPECT_THAT(counts.field(&AnzahlBausteineImAGStruct::type), IsHex("08 0E 0C 0A 0B 0D 0F"));
  // 0x0834 is 2100; the other counts are small and differ, so that a mix-up of entries would show.
  EXPECT_THAT(counts.field(&AnzahlBausteineImAGStruct::count), ElementsAre(1, 2, 3, 2100, 5, 6, 7));
  EXPECT_FALSE(evaluate(sound.shortenedBy(1)));
  // All seven types are present, but 0C and 0E have changed places.
  EXPECT_FALSE(evaluate(Answer::with(hex("'08'0001 '0C'0003 '0E'0002 '0A'0004 '0B'0005 '0D'0006 '0F'0007"))));
}

TEST_F(DirectoryAnswers, ListsSkipUnlistedBlocksAndEndAt2100) {
  std::vector<short> numbers(2100);
  const auto evaluate = [&](Answer answer) {
    // The start value -1 shows that the export writes the count even when the list is empty.
    short count = -1;
    EXPECT_TRUE(
        MPI_V2_MPI_Auswerten_BausteineEinesTypsImAG(id, answer.data(), answer.length(), numbers.data(), &count));
    return count;
  };
  EXPECT_EQ(evaluate(Answer::with({})), 0);
  // Entries have four bytes. Block 2 ends in 00 and is skipped, and the last entry is cut after
  // three bytes and dropped, which leaves 1 and 3.
  EXPECT_EQ(evaluate(Answer::with(hex("0001 2201  0002 2400  0003 2401  0004 22"))), 2);
  EXPECT_THAT(std::span(numbers).first(2), ElementsAre(1, 3));
  // The answer holds 2101 entries but the host's array only 2100, so one more would be written
  // past its end.
  EXPECT_EQ(evaluate(Answer::with(Buffer(4 * 2101, 0x22))), 2100);
}

// Type and number, the two time stamps and the four lengths stand in the first 42 bytes of the data part.
TEST(BlockInformation, IsReadOnlyFromTheDataThatTheAnswerAnnounces) {
  const Answer whole =
      Answer::with(hex("0100004A 22007070 010102 0C0007 0000000000000000"
                       "00000001 0002 00000003 0004 0011 0022 0033 0044 EEEEEEEE EEEEEEEE"));
  EXPECT_THAT(pdu::parseBlockInformation(whole.bytes()),
              Optional(FieldsAre(ElementsAre(0x0C, 0, 7), IsHex("00000001 0002"), IsHex("00000003 0004"),
                                 ElementsAre(0x11, 0x22, 0x33, 0x44))));
  // Announcing 41 of the 50 bytes cuts into the 42 that are needed. The shortened answers still
  // hold those 42, but they announce more than they contain and are refused for that.
  for (const Answer& damaged : {whole.announcingFewer(9), whole.shortenedBy(1), whole.shortenedBy(8)}) {
    EXPECT_EQ(pdu::parseBlockInformation(damaged.bytes()), std::nullopt) << toHex(damaged.bytes());
  }
}

// The MPI record follows a record of four bytes; its last field is code byte 13.
TEST(MpiParameters, ComeFromARecordWithinTheCode) {
  constexpr int kNone = -1;
  // Code byte 13 needs a code length of at least 14. With 13 the record lacks its last field, with
  // 4 the code ends before the record. A length far beyond the image does not prevent the record
  // from being found.
  const std::pair<std::size_t, int> cases[] = {{32, 5}, {14, 5}, {13, kNone}, {4, kNone}, {0xFFFF, 5}};
  for (const auto& [codeLength, plcAddress] : cases) {
    Buffer image = sdb0For(5);
    sim::setWord(image, 34, codeLength);
    const auto found = pdu::S7_MPIParameterAusSDBLesen(image);
    EXPECT_EQ(found ? found->plcAddress : kNone, plcAddress) << codeLength;
    // When nothing was found the expected value stands in, so this check only bears on a record
    // that was read.
    EXPECT_EQ(found ? found->highestAddress : 15, 15) << codeLength;
  }
}

using Stacks = WithId;

TEST_F(Stacks, CallsAreNumberedWithinTheirPriorityClass) {
  const std::string words = " 000A 000B 000C 000D EEEEEEEE ";
  const std::string rest = " EEEEEEEE EEEEEEEE EEEEEEEE ";
  Records calls{std::vector<BStackDatenStruct>(5)};
  short count = 0;
  const auto evaluate = [&](Answer answer) {
    return MPI_V2_MPI_BStackDatenAuswerten(id, answer.data(), calls.data(), &count, answer.length());
  };

  // An entry is a block id, twelve bytes of words and a last byte. Behind the OB with 0C come
  // twelve more bytes; the OB with 00 has none and the next entry follows at once.
  const Answer stack = stackOf("0E04D2" + words + "77 080023" + words + "0C" + rest + "090005" + words + "00 080001" +
                               words + "00 0D0029" + words + "00");
  ASSERT_TRUE(evaluate(stack));
  ASSERT_EQ(count, 5);
  EXPECT_THAT(calls[0], FieldsAre(1, StrEq("FB1234"), ElementsAre(0x0E, 0x04, 0xD2), 0xC, 0xD, 0xA, 0, 0xB));
  // OB 35 (0x23) ends its priority class: its last byte 0C is reported as 12 and the next call is
  // number 1 again. The 77 of the FB before it is not reported.
  EXPECT_THAT(calls[1], FieldsAre(2, StrEq("OB035"), ElementsAre(0x08, 0, 35), 0xC, 0xD, 0xA, 12, 0xB));
  // An unknown type keeps its three bytes but gets an empty name.
  EXPECT_THAT(calls[2], FieldsAre(1, StrEq(""), ElementsAre(0x09, 0, 5), 0xC, 0xD, 0xA, 0, 0xB));
  // The OB with last byte 00 before this call did not restart the numbering, so this is number 3.
  EXPECT_THAT(calls[4], FieldsAre(3, StrEq("SFC041"), ElementsAre(0x0D, 0, 41), 0xC, 0xD, 0xA, 0, 0xB));

  EXPECT_FALSE(evaluate(stack.shortenedBy(6)));
  // A refused stack also resets the count, which was 5.
  EXPECT_EQ(count, 0);
  // The same entry that passed between other calls is refused when it stands alone.
  EXPECT_FALSE(evaluate(stackOf("090005" + words + "00")));
}

TEST_F(Stacks, InterruptStackIsTakenApartOrCleared) {
  std::array<char, 10> first{};
  std::array<char, 10> second{};
  std::array<unsigned short, 5> w{};
  std::array<TQ4_ULONG, 6> d{};
  unsigned char last = 0;
  const auto evaluate = [&](Answer answer) {
    // The export takes the second block's name and address ahead of the first block's, so w[0]
    // receives 0x56, which comes near the end of the bytes.
    return MPI_V2_MPI_UStackDatenAuswerten(id, answer.data(), second.data(), &w[0], first.data(), &w[1], &w[2], &w[3],
                                           &d[0], &d[1], &d[2], &d[3], &d[4], &d[5], &w[4], &last, answer.length());
  };
  const Answer stack = stackOf(
      "0C0005 0012 EEEE 0016 0018 EEEEEEEE 01000024 00000028 00000032 00000036 00000040"
      "00000044 EEEE 0050 EE 080001 0056 EEEEEEEE EEEEEEEE 66");
  ASSERT_TRUE(evaluate(stack));
  EXPECT_STREQ(first.data(), "FC005");
  EXPECT_STREQ(second.data(), "OB001");
  EXPECT_THAT(w, ElementsAre(0x56, 0x12, 0x16, 0x18, 0x50));
  EXPECT_THAT(d, ElementsAre(0x01000024, 0x28, 0x32, 0x36, 0x40, 0x44));
  EXPECT_EQ(last, 0x66);

  EXPECT_FALSE(evaluate(stack.shortenedBy(1)));
  // A refused answer clears what the successful call before it had stored.
  EXPECT_STREQ(first.data(), "");
  EXPECT_THAT(d, testing::Each(0));

  // A second block without a name ends the evaluation behind the first block's values.
  std::strcpy(second.data(), "host");
  EXPECT_FALSE(
      evaluate(stackOf("0C0005 0012 EEEE 0016 0018 EEEEEEEE 01000024 00000028 00000032 00000036 00000040"
                       "00000044 EEEE 0050 EE 090001 0056 EEEEEEEE EEEEEEEE 66")));
  EXPECT_STREQ(first.data(), "FC005");
  // The second block's outputs are cleared, not left alone: the text of the host is gone, and w[0]
  // is 0 although the answer holds 0x56 there.
  EXPECT_STREQ(second.data(), "");
  EXPECT_THAT(w, ElementsAre(0, 0x12, 0x16, 0x18, 0x50));
  EXPECT_THAT(d, ElementsAre(0x01000024, 0x28, 0x32, 0x36, 0x40, 0x44));
  EXPECT_EQ(last, 0);
}

// What trails the data part, as a fill byte would, is no part of a stack.
TEST_F(Stacks, EndWhereTheirDataPartEnds) {
  const std::string words = " 000A 000B 000C 000D EEEEEEEE ";
  Records calls{std::vector<BStackDatenStruct>(2)};
  short count = 0;
  std::array<char, 10> text{};
  std::array<unsigned short, 5> w{};
  std::array<TQ4_ULONG, 6> d{};
  unsigned char last = 0;
  const struct {
    const char* stack;
    Answer answer;  // whose last byte the evaluation needs
    std::function<bool(Answer&)> evaluate;
  } cases[] = {
      {"B", stackOf("0E04D2" + words + "00 0C0005 000A 000B 000C 000D"),
       [&](Answer& a) { return MPI_V2_MPI_BStackDatenAuswerten(id, a.data(), calls.data(), &count, a.length()); }},
      {"U",
       stackOf("0C0005 0012 EEEE 0016 0018 EEEEEEEE 01000024 00000028 00000032 00000036 00000040"
               "00000044 EEEE 0050 EE 080001 0056 EEEEEEEE EEEEEEEE 66"),
       [&](Answer& a) {
         // Both names go to the same array, as only the return value counts here.
         return MPI_V2_MPI_UStackDatenAuswerten(id, a.data(), text.data(), &w[0], text.data(), &w[1], &w[2], &w[3],
                                                &d[0], &d[1], &d[2], &d[3], &d[4], &d[5], &w[4], &last, a.length());
       }},
      {"L", stackOf("0E000A EEEE 0002 1122"),
       [](Answer& a) {
         const auto local = pdu::LStackDatenAuswerten(a.bytes());
         return local && local->data.size() == 2;
       }},
  };
  // The loop copies each case, because evaluate needs an answer that it can change.
  for (auto [stack, answer, evaluate] : cases) {
    SCOPED_TRACE(stack);
    EXPECT_TRUE(evaluate(answer));
    // Only the announced length shrinks. The last byte of the stack is still in the buffer, so an
    // evaluator that went by the buffer's size would wrongly succeed.
    Answer cut = answer.announcingFewer(1);
    EXPECT_FALSE(evaluate(cut));
  }
}

TEST_F(Stacks, LocalDataAreAsManyAsTheirCountOrNone) {
  const auto evaluate = [](const char* contents) { return pdu::LStackDatenAuswerten(stackOf(contents).bytes()); };
  // The count 0002 takes 11 22 and leaves the 33 behind them.
  EXPECT_THAT(evaluate("0E000A EEEE 0002 1122 33"), Optional(FieldsAre("FB010", ElementsAre(0x11, 0x22))));
  // A count of 256 with one byte present yields nothing at all, not a shorter list.
  EXPECT_EQ(evaluate("0E000A EEEE 0100 11"), std::nullopt);
  // A count of 0 is a valid answer with empty data; in the next line the count itself is cut,
  // which is a failure.
  EXPECT_THAT(evaluate("0E000A EEEE 0000"), Optional(FieldsAre("FB010", ElementsAre())));
  EXPECT_FALSE(evaluate("0E000A EEEE 00"));
}

}  // namespace
}  // namespace tq4::test
