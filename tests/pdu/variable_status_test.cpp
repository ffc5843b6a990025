#include "pdu/variable_status.h"

#include <functional>

#include "harness/job_records.h"

namespace tq4::pdu {
namespace {

using test::IsHex;
using test::pushOf;
using List = test::Records<Variable>;
using Request = ByteBuffer<kLongestJobRequest>;

Variable operand(std::uint16_t code, std::uint16_t address, std::uint8_t size, std::uint32_t valueToWrite = 0) {
  return {.code = code, .address = address, .valueToWrite = valueToWrite, .inControl = 1, .inStatus = 1, .size = size};
}

Variable bitOf(std::uint16_t code, std::uint16_t address, std::uint8_t bit, std::uint32_t valueToWrite = 0) {
  Variable variable = operand(code, address, 0, valueToWrite);
  variable.bit = bit;
  return variable;
}

List runOf(std::size_t count, Variable first) { return List{std::vector(count, first)}; }

Bytes fromOffset(const Request& request, std::size_t offset) {
  return request.written().subspan(kAdapterHeadSize + offset);
}

TEST(VariableRequests, StatusHasOneItemForEachRecordThatTakesPart) {
  List list{{operand(0x0101, 10, 1), bitOf(0x2001, 4, 3), operand(0x0101, 99, 1), operand(0x7301, 7, 4),
             operand(0x5401, 3, 2)}};
  list[2].inStatus = 0;
  list[3].db = 5;
  Request request;
  ASSERT_TRUE(S7_StatusVarBefehlAufbauen(request, list, {}));
  EXPECT_THAT(request.written(), IsHex("000C ???????? 3207 00 ???? 00 000C 0036 0001120812 41 02 00 00000000 FF09 0032"
                                       "0014 001A 00000000 0001 001C 0001 0001 0001 0001 0001 0000 0004"
                                       "0101 0000 000A  2101 0000 0004  7301 0005 0007  5401 0001 0003"));
}

TEST(VariableRequests, ControlHasItemsAndThenValues) {
  const List list{{operand(0x0301, 0, 4, 0xC0FFEE01), operand(0x0201, 4, 2, 0x1234), bitOf(0x1001, 8, 5, 1)}};
  Request request;
  ASSERT_TRUE(S7_SteuernVarBefehlAufbauen(request, list, {}));
  EXPECT_THAT(fromOffset(request, 8), IsHex("0044 0001120812 41 08 00 00000000 FF09 0040"
                                            "0014 0028 00000000 0001 0006 0001 0001 0001 0001 0001 0000 0003"
                                            "0301 0000 0000  0201 0000 0004  1005 0000 0008"
                                            "0009 0004 C0FFEE01  0009 0002 1234  0009 0001 0100"));
}

TEST(VariableRequests, ContinuousJobsCarryTriggerAndMode) {
  const struct {
    decltype(S7_StatusVarBefehlAufbauen)* build;
    JobTiming timing;
    const char* parameter;
  } cases[] = {
      {S7_StatusVarBefehlAufbauen, {true, 3, false}, "00000001 0000 0008 0001 0001 0001 0001 0001 0300 ..."},
      {S7_StatusVarBefehlAufbauen, {true, 1, true}, "00000001 0001 0008 0001 0001 0001 0001 0001 0200 ..."},
      {S7_SteuernVarBefehlAufbauen, {true, 2, true}, "00000001 0001 0004 0001 0001 0001 0001 0001 0200 ..."},
      {S7_SteuernVarBefehlAufbauen, {true, 3, false}, "00000001 0002 0000 0000 0001 0001 0000 0000 0300 ..."},
  };
  for (const auto& row : cases) {
    Request request;
    ASSERT_TRUE(row.build(request, runOf(1, operand(0x0101, 0, 1)), row.timing));
    EXPECT_THAT(fromOffset(request, kJobParameter), IsHex(row.parameter));
  }
}

TEST(VariableRequests, ARunIsOneItem) {
  Request request;
  ASSERT_TRUE(S7_StatusVarZusammenhaengendBefehlAufbauen(request, runOf(9, operand(0x1101, 20, 1))));
  EXPECT_THAT(fromOffset(request, kJobDataLength),
              IsHex("0008 00000000 0001 0010 0001 0001 0001 0001 0001 0000 0001 1109 0000 0014"));

  ASSERT_TRUE(S7_StatusVarZusammenhaengendBefehlAufbauen(request, runOf(2, bitOf(0x1001, 20, 1))));
  EXPECT_THAT(fromOffset(request, 50), IsHex("0001 1101 0000 0014"));

  ASSERT_TRUE(S7_SteuernVarZusammenhaengendBefehlAufbauen(request, runOf(3, operand(0x0101, 20, 1, 0xAB))));
  EXPECT_THAT(fromOffset(request, kJobDataLength),
              IsHex("0010 00000000 0001 0004 0001 0001 0001 0001 0001 0000 0001 0103 0000 0014 0009 0003 ABABAB00"));
}

TEST(VariableRequests, ListsThatWouldWriteSomethingElseAreRefused) {
  const Variable byte = operand(0x0101, 0, 1);
  Request request;
  EXPECT_FALSE(S7_SteuernVarBefehlAufbauen(request, {}, {}));
  EXPECT_FALSE(S7_SteuernVarBefehlAufbauen(request, runOf(1, bitOf(0x0001, 0, 8)), {}));
  EXPECT_FALSE(S7_SteuernVarBefehlAufbauen(request, runOf(1, operand(0x0301, 0, 3)), {}));
  EXPECT_FALSE(S7_SteuernVarBefehlAufbauen(request, runOf(162, byte), {}));
  EXPECT_FALSE(S7_SteuernVarZusammenhaengendBefehlAufbauen(request, runOf(256, byte)));
  EXPECT_FALSE(S7_SteuernVarZusammenhaengendBefehlAufbauen(request, runOf(1, bitOf(0x0001, 0, 0))));
  EXPECT_FALSE(S7_SteuernVarZusammenhaengendBefehlAufbauen(request, List{{byte, operand(0x0201, 1, 2)}}));
  EXPECT_FALSE(S7_StatusVarZusammenhaengendBefehlAufbauen(request, runOf(256, byte)));
}

TEST(VariableAnswers, StatusIsSpreadOverTheRecordsBehindEveryPrefix) {
  for (const std::size_t prefix : test::kPrefixes) {
    List list{{operand(0x7101, 0, 1), bitOf(0x2001, 4, 3), operand(0x0301, 0, 4), operand(0x5401, 3, 2)}};
    list[1].notAvailable = 1;
    const auto answer = pushOf(prefix, "0004 0A000000 FF090001 0800 F0090004 FF090A00 FF090002 2123");
    ASSERT_TRUE(S7_StatusVarDatenVomAGAuswerten(answer, list, false)) << prefix;
    EXPECT_THAT(list.field(&Variable::notAvailable), testing::ElementsAre(1, 0, 0, 0));
    EXPECT_THAT(list.field(&Variable::valueRead), testing::ElementsAre(0, 1, 0xFF090A00, 0x2123));
    EXPECT_THAT(list.field(&Variable::updated), testing::Each(1));
  }
}

TEST(VariableAnswers, StatusThatDoesNotMatchTheRecordsFails) {
  const List list = runOf(2, operand(0x0201, 0, 2));
  EXPECT_TRUE(S7_StatusVarDatenVomAGAuswerten(test::hex("0002 FF090002 1111 FF090002 2222"), list, true));
  for (const char* items : {"0001 FF090002 1111 FF090002 2222", "0002 FF090002 1111 FF090001 2200",
                            "0002 FF090002 1111 05000000", "0002 FF090002 1111 FF090002 22"}) {
    EXPECT_FALSE(S7_StatusVarDatenVomAGAuswerten(pushOf(0, items), list, false)) << items;
  }
}

TEST(VariableAnswers, ARunTakesExactlyItsBytes) {
  const std::pair<const char*, ErrorWord> cases[] = {
      {"0001 0A000000", 604},        {"0001 FF090002 1111", 604}, {"0001 FF090006 111122223333", 604},
      {"0001 FF090004 111122", 603}, {"0001 FF090001 1100", 603}, {"0001 05000000", 603},
      {"0001 FF090004 ABCD2222", 0}};
  List list = runOf(2, operand(0x0201, 0, 2));
  for (const auto& [items, error] : cases) {
    EXPECT_EQ(S7_StatusVarDatenVomAGAuswerten_Zusammenhaengend(pushOf(2, items), list, false), error) << items;
  }
  EXPECT_THAT(list.field(&Variable::valueRead), testing::ElementsAre(0xABCD, 0x2222));
  EXPECT_THAT(list.field(&Variable::notAvailable), testing::Each(0));
}

// The push with one of its lengths one less: that of its data part, or that of the job's data inside it.
std::vector<std::uint8_t> withOneLess(std::vector<std::uint8_t> push, std::size_t prefix, std::size_t length) {
  ByteWriter::patching(push).u16At(prefix + length, ByteReader{push}.u16At(prefix + length) - 1);
  return push;
}

TEST(VariableAnswers, ItemsEndWhereTheJobsDataEnds) {
  List two = runOf(2, operand(0x0201, 0, 2));
  const struct {
    const char* evaluator;
    const char* items;
    std::function<bool(Bytes)> evaluate;
  } cases[] = {
      {"status", "0002 FF090002 1111 FF090002 2222",
       [&](Bytes answer) { return S7_StatusVarDatenVomAGAuswerten(answer, two, false); }},
      {"run", "0001 FF090004 1111 2222",
       [&](Bytes answer) { return S7_StatusVarDatenVomAGAuswerten_Zusammenhaengend(answer, two, false) == 0; }},
      {"control", "0002 FFFF",
       [&](Bytes answer) {
         two[1].notAvailable = 0;
         return S7_SteuernVarDatenVomAGAuswerten(answer, two) && two[1].notAvailable == 0;
       }},
      {"verdict", "0002 FFFF", [](Bytes answer) { return verdictOf(answer, 2) == Verdict::Accepted; }},
  };
  for (const std::size_t prefix : test::kPrefixes) {
    for (const auto& [evaluator, items, evaluate] : cases) {
      SCOPED_TRACE(std::string{evaluator} + " behind " + std::to_string(prefix));
      const auto push = pushOf(prefix, items);
      EXPECT_TRUE(evaluate(push));
      EXPECT_FALSE(evaluate(withOneLess(push, prefix, kJobDataLength)));
      EXPECT_FALSE(evaluate(withOneLess(push, prefix, kPayloadLength)));
    }
  }
}

TEST(VariableAnswers, EveryControlCodeButSuccessIsARejection) {
  for (const std::size_t prefix : test::kPrefixes) {
    List list = runOf(5, operand(0x0101, 0, 1));
    list[1].notAvailable = 1;
    EXPECT_FALSE(S7_SteuernVarDatenVomAGAuswerten(pushOf(prefix, "0004 FFFFFFFF"), list));
    ASSERT_TRUE(S7_SteuernVarDatenVomAGAuswerten(pushOf(prefix, "0005 FFFF0A05"), list));
    EXPECT_THAT(list.field(&Variable::notAvailable), testing::ElementsAre(0, 1, 1, 1, 1));
  }
}

}  // namespace
}  // namespace tq4::pdu
