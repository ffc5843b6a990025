/*
 * Checks both halves of block status: the job bytes built from a list of watched statements, and
 * the way an answer is spread over that same list. The fixture holds a reset call environment, a
 * request buffer and two statements, from which the job tests start. The answer tests evaluate
 * into a list and then read it column by column, so leftovers of an earlier evaluation would show.
 * The helper tests check sizes and operand codes on their own.
 */
#include "pdu/block_status.h"

#include "pdu/answers.h"

namespace tq4::pdu {
namespace {

using test::IsHex;
using test::pushOf;
using test::statement;
using testing::ElementsAre;
using Statements = test::Records<Statement>;

class BlockStatusJob : public testing::Test {
 protected:
  BlockStatusJob() { MPI_V2_MPI_AufrufUmgebungstructResetten(&environment); }

  bool build(const Watch& watch, std::string_view block = "FC5") {
    return S7_BausteinstatusBefehlZusammenstellen(request, BausteinstatusKontinuierlichEinleiten, watch, block,
                                                  environment);
  }
  // Offsets count from behind the adapter head, so from(8) starts at the length of the PDU's data
  // part.
  Bytes from(std::size_t offset) const { return request.written().subspan(kAdapterHeadSize + offset); }

  TAufrufUmgebungStruct environment{};
  ByteBuffer<kLongestJobRequest> request;
  Statements two{{statement(0x10, 0x8001), statement(0x14, 0x8001)}};
};

TEST_F(BlockStatusJob, OldFormMirrorsTheCode) {
  ASSERT_TRUE(build({two, 0x8000, JobForm::Old}));
  // The lengths nest: 0x2E = 46 is a head of 4 bytes plus 0x2A = 42, which is two length words, a
  // parameter of 0x1C = 28 bytes and data of 0x0A = 10. The watched code starts at 0x10 and is 8
  // bytes long, as the last statement ends at 0x18.
  EXPECT_THAT(from(8), IsHex("002E 0001120812 41 01 00 00000000 FF09 002A 001C 000A 00000001 0000 001C"
                             "0001 0001 0001 0001 0001 0600 00 0C0005 0010 0008  8000 80010000 80010000"));
}

TEST_F(BlockStatusJob, NewFormListsAddressesAndConvertsOldWords) {
  ASSERT_TRUE(build({two, 0x8000, JobForm::NewWithOldWords}));
  // Each statement is now a pair of address and request word behind the count in 8002. The old
  // words 8000 and 8001 come out as 0001 and 0007.
  EXPECT_THAT(from(8), IsHex("0030 0001120812 41 13 00 00000000 FF09 002C 001C 000C 00000001 0000 001C"
                             "0001 0001 0001 0001 0001 0600 00 0C0005 0010 0008  8002 0001 0010 0007 0014 0007"));
}

TEST_F(BlockStatusJob, SkippedStatementsAreLeftOutAndOperandsComeLast) {
  Statements three{{statement(2, 0x0100, "7101 0001 0000"), statement(6, 0x0122, "B101 0001 0009"),
                    statement(10, 0x0118, "0301 0000 0004")}};
  three[0].skip = 1;
  ASSERT_TRUE(build({three, 0x0001, JobForm::New}));
  // Without the skipped statement the range starts at 6 and runs 8 bytes, to the end of the
  // statement at 10. The operand 7101 is gone too, and the others follow the whole address list in
  // statement order.
  EXPECT_THAT(from(kExpectedLength), IsHex("0028 0001 0001 0001 0001 0001 0600 00 0C0005 0006 0008"
                                           "8002 0001 0006 0122 000A 0118  B101 0001 0009  0301 0000 0004"));
}

TEST_F(BlockStatusJob, EnvironmentLengthensTheParameter) {
  environment.noEnvironment = 0;
  environment.useCallPath = 1;
  environment.block3 = {"OB1", 0x08, 1, 0x0020};
  // With kAnyCallAddress the block is written without an address: 000E 0007, against 0008 0001
  // 0020 for block3, which comes first.
  environment.block2 = {"FB7", 0x0E, 7, kAnyCallAddress};
  environment.useDbCondition = 1;
  environment.db2 = 9;
  ASSERT_TRUE(build({two, 0x8000, JobForm::Old}));
  // The environment adds 22 bytes, so the parameter grows from 28 to 50 (0x32) while the data stay
  // at 10: 4 + 50 + 10 = 64 = 0x40.
  EXPECT_THAT(from(kPayloadLength), IsHex("0040 0032 000A ..."));
  EXPECT_THAT(from(48), IsHex("0602 00 0C0005 0010 0008  0000 0102 0008 0001 0020 000E 0007  0002 000A 0000 0009"
                              "8000 80010000 80010000"));
  for (const auto write : {MPI_V2_MPI_BefehlAufrufUmgebungZusammenstellen, MPI_V2_BefehlAufrufUmgebungZusammenstellen,
                           MPI_V2_BefehlAufrufUmgebungZusammenstellen_Neu}) {
    std::vector<std::uint8_t> alone(30);
    short length = 0;
    ASSERT_TRUE(write(alone.data(), &environment, &length));
    alone.resize(length);
    EXPECT_THAT(alone, IsHex("0000 0102 0008 0001 0020 000E 0007  0002 000A 0000 0009"));
  }

  environment.db2 = 0;
  EXPECT_FALSE(build({two, 0x8000, JobForm::Old}));
  // The DB condition goes off first, so that only the gap in the call path, block3 and block1
  // without block2, is left to cause the refusal.
  environment.useDbCondition = 0;
  std::swap(environment.block1, environment.block2);
  EXPECT_FALSE(build({two, 0x8000, JobForm::Old}));
}

TEST_F(BlockStatusJob, ImpossibleJobsAreRefused) {
  EXPECT_FALSE(build({{}, 0x8000, JobForm::Old}));
  EXPECT_FALSE(build({two, 0x8000, JobForm::Old}, "XY5"));
  EXPECT_FALSE(build({two, 0x0000, JobForm::Old}));
  EXPECT_FALSE(build({Statements{{statement(0, 0x0100, "7101 0001 0000")}}, 0x8000, JobForm::Old}));
  EXPECT_FALSE(build({Statements{std::vector(256, statement(0, 1))}, 1, JobForm::New}));

  Statement full = statement(0, 0x7F00);
  std::fill(std::begin(full.operands), std::end(full.operands), 0x01);
  // One statement full of operands can still be built, but three of them in one job are refused.
  EXPECT_TRUE(build({Statements{{full}}, 1, JobForm::New}));
  EXPECT_FALSE(build({Statements{{full, full, full}}, 1, JobForm::New}));
  // The plain new form does not take an old request word; NewWithOldWords is the form that
  // converts them.
  full.request = 0x8000;
  EXPECT_FALSE(build({Statements{{full}}, 1, JobForm::New}));
}

TEST(BlockStatusAnswer, ExecutedStatementsInheritTheRegistersTheyDoNotAskFor) {
  for (const std::size_t prefix : test::kPrefixes) {
    Statements list{{statement(0x10, 0x8001), statement(0x14, 0x020A, "0101 0000 0000  B301 0001 0000"),
                     statement(0x18, 0x8004), statement(0x1C, 0x8000)}};
    // Marks from an earlier evaluation must go: neither statement ends up valid, although the
    // first takes its registers from the record at 0x10.
    list[0].valid = list[3].valid = 1;
    auto answer = pushOf(prefix,
                         "0010 0001 000000A1 000000A2"
                         "0014 0002 84000010 0A00 0007 0000 FF090001 5500 FF090004 01020304"
                         "0018 0003 00000020");
    ASSERT_TRUE(MPI_V2_MPI_BausteinstatusDatenAuswerten(answer.data(), static_cast<short>(answer.size()), list.data(),
                                                        list.count(), 0x8001, 0));
    EXPECT_THAT(list.field(&Statement::valid), ElementsAre(0, 1, 1, 0));
    EXPECT_THAT(list.field(&Statement::statusWord), ElementsAre(1, 2, 3, 0));
    EXPECT_THAT(list.field(&Statement::accumulator2), ElementsAre(0xA2, 0xA2, 0xA2, 0));
    EXPECT_THAT(list.field(&Statement::addressRegister1), ElementsAre(0, 0x84000010, 0x84000010, 0));
    EXPECT_THAT(list.field(&Statement::addressRegister2), ElementsAre(0, 0, 0x20, 0));
    EXPECT_THAT(list.field(&Statement::dbRegister1), ElementsAre(0, 7, 7, 0));
    EXPECT_THAT(list.field(&Statement::valueCount), ElementsAre(0, 2, 0, 0));
    EXPECT_THAT(std::vector(list[1].values, list[1].values + 2), ElementsAre(0x55, 0x01020304));
  }
}

TEST(BlockStatusAnswer, ASkippedStatementCanShareTheFateOfTheNext) {
  Statements list{{statement(0, 0x0001), statement(2, 0x0001), statement(4, 0x0002), statement(8, 0x0001)}};
  list[1].skip = list[1].handOver = 1;
  const Watch watch{list, 0x0000, JobForm::New};

  // The leading address comes first, then statement 0 with status word 0101 and statement 4 with
  // 1111. Statement 2 has no record of its own and takes over both the mark and the value of
  // statement 4.
  ASSERT_TRUE(S7_BausteinstatusDatenAuswerten(pushOf(6, "0000 0000 0101 0004 00001111"), watch, false));
  EXPECT_THAT(list.field(&Statement::valid), ElementsAre(1, 1, 1, 0));
  EXPECT_THAT(list.field(&Statement::accumulator1), ElementsAre(0, 0x1111, 0x1111, 0));

  // In the host's form the first word counts the bytes behind it, here 6.
  ASSERT_TRUE(S7_BausteinstatusDatenAuswerten(test::hex("0006 0000 0008 0101"), watch, true));
  EXPECT_THAT(list.field(&Statement::valid), ElementsAre(0, 0, 0, 1));

  // An answer without data is valid and means that no statement was executed.
  ASSERT_TRUE(S7_BausteinstatusDatenAuswerten(pushOf(6, ""), watch, false));
  EXPECT_THAT(list.field(&Statement::valid), testing::Each(0));
}

TEST(BlockStatusAnswer, DataThatDoesNotFitTheStatementsFails) {
  Statements list{{statement(4, 0x0102, "0201 0000 0000")}};
  const Watch watch{list, 0x0001, JobForm::New};
  auto whole = pushOf(6, "0004 0000 0004 00000001 FF090002 1234");
  EXPECT_TRUE(S7_BausteinstatusDatenAuswerten(whole, watch, false));
  // The data part must hold all the data that the job announces.
  auto announced = whole;
  ByteWriter::patching(announced).u16At(6 + kPayloadLength, ByteReader{whole}.u16At(6 + kPayloadLength) - 1);
  EXPECT_FALSE(S7_BausteinstatusDatenAuswerten(announced, watch, false));
  whole.pop_back();
  EXPECT_FALSE(S7_BausteinstatusDatenAuswerten(whole, watch, false));

  // In turn: a cut status word, a cut address, half an accumulator, a value shorter than its
  // length, a return code other than FF, and two bytes left over.
  for (const char* data : {"0004 00", "0004 0000 00", "0004 0000 0004 0000", "0004 0000 0004 00000001 FF090002 12",
                           "0004 0000 0004 00000001 0A000000", "0004 0000 0004 00000001 FF090002 1234 0000"}) {
    EXPECT_FALSE(S7_BausteinstatusDatenAuswerten(pushOf(6, data), watch, false)) << data;
  }
}

TEST(BlockStatusHelpers, SizesOfOneStatement) {
  Statement one = statement(0, 0x0203, "0101 0000 0000  B301 0001 0000");
  one.entrySize = 6;
  // The old form needs as many bytes as the statement has code, 6, plus 6 for each of two
  // operands. The new form needs 4 for address and request word, whatever the code size: 4 + 12 =
  // 16.
  EXPECT_EQ(MPI_V2_MPI_GetAnzByteFuerBestimmteDatenAnforderung(&one), 18);
  EXPECT_EQ(MPI_V2_MPI_GetAnzByteFuerBestimmteDatenAnforderung_Neu(&one, false), 16);

  unsigned short sum = 100;
  EXPECT_TRUE(MPI_V2_MPI_GetAnzErwarteteBytesAusKennung(one.request, one.operands, &sum));
  // The size is added to the sum. Address, status word, two accumulators and an address register
  // make 16; the operands make 4 + 1 + 1 fill byte and 4 + 4, together 14.
  EXPECT_EQ(sum, 100 + 16 + 14);
  EXPECT_TRUE(MPI_V2_MPI_GetAnzErwarteteBytesAusKennung_Neu(one.request, one.operands, &sum, true));
  EXPECT_FALSE(MPI_V2_MPI_GetAnzErwarteteBytesAusKennung(one.request, nullptr, &sum));
  // The call with null operands failed and left the sum at 130.
  EXPECT_EQ(sum, 130 + 8 + 14);
}

TEST(BlockStatusHelpers, OperandTextsAreWrittenOnlyWhereTheyChange) {
  unsigned short size = 0;
  char text[] = "mw";
  EXPECT_EQ(MPI_V2_GetOperandenKennung(text, &size, 0, 0), 0x0201);
  EXPECT_STREQ(text, "MW");
  // These texts are literals, which must not be written to, so the calls rely on upper-case text
  // being left alone.
  EXPECT_EQ(MPI_V2_GetOperandenKennung(const_cast<char*>("DBD"), &size, 0, 0), 0);
  EXPECT_EQ(size, 2);
  EXPECT_EQ(MPI_V2_GetOperandenKennung(const_cast<char*>("DBD"), &size, 1, 0), 0xB301);
  EXPECT_EQ(MPI_V2_GetOperandenKennung(const_cast<char*>("DBD"), &size, 1, 1), 0x7301);
  EXPECT_EQ(size, 4);
}

}  // namespace
}  // namespace tq4::pdu
