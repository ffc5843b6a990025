// How far each evaluator reads the data that an answer announces.
#include <functional>

#include "pdu/answers.h"
#include "pdu/block_directory.h"
#include "pdu/block_information.h"
#include "pdu/block_status.h"
#include "pdu/data_part.h"
#include "pdu/stacks.h"
#include "pdu/szl_state.h"
#include "pdu/variable_status.h"

namespace tq4::test {
namespace {

using Bytes8 = std::vector<std::uint8_t>;

// A length field, and where the bytes that it counts begin.
struct LengthField {
  std::size_t at;
  std::size_t countsFrom;
};

LengthField dataPartLength(const Answer& answer) {
  const std::size_t rest = pdu::dataPartOf(answer.bytes())->rest.size();
  return {answer.bytes().size() - rest - 2, answer.bytes().size() - rest};
}

struct Case {
  std::string evaluator;
  Bytes8 answer;
  std::vector<LengthField> lengths;
  std::function<bool(Bytes)> evaluate;
  bool lengthRequired = false;
  // A list keeps its whole records although the answer was cut.
  bool cutIsRead = false;
};

Case answerCase(std::string evaluator, const Answer& answer, std::function<bool(Bytes)> evaluate,
                bool lengthRequired = false) {
  return {
      std::move(evaluator), sim::copyOf(answer.bytes()), {dataPartLength(answer)}, std::move(evaluate), lengthRequired};
}

// A push carries the length of its data part and, inside it, that of the job's data.
Case pushCase(std::string evaluator, std::size_t prefix, std::string_view data, std::function<bool(Bytes)> evaluate) {
  return {
      evaluator + " behind " + std::to_string(prefix),
      pushOf(prefix, data),
      {{prefix + pdu::kPayloadLength, prefix + pdu::kPayload}, {prefix + pdu::kJobDataLength, prefix + pdu::kPushData}},
      std::move(evaluate)};
}

Bytes8 withWord(Bytes8 bytes, std::size_t at, std::size_t value) {
  ByteWriter::patching(bytes).u16At(at, value);
  return bytes;
}

pdu::Variable operand(std::uint16_t code, std::uint8_t size) {
  return {.code = code, .inControl = 1, .inStatus = 1, .size = size};
}

// A length of 0 says nothing about where the data end, and all that stands behind it is taken; a length beyond the
// answer shows that it was cut, and it is refused, but for a list's whole records.
TEST(AnnouncedData, IsOneRuleForEveryEvaluator) {
  Records<pdu::Variable> words{{operand(0x0201, 2), operand(0x0201, 2)}};
  Records<pdu::Statement> watched{{statement(4, 0x0102, "0201 0000 0000")}};
  const pdu::Watch watch{watched, 0x0001, pdu::JobForm::New};
  const std::string stackWords = " 000A 000B 000C 000D EEEEEEEE ";
  const Answer mode = Answer::with(hex("0424 0000 0014 0001 5144FF08 00000000 00000000 00000000 00000000"));

  std::vector<Case> cases{
      {"mode",
       sim::copyOf(mode.bytes()),
       {dataPartLength(mode)},
       [](Bytes a) { return pdu::S7_Auswerten_SZL_0424_0000(a).has_value(); },
       false,
       true},
      answerCase("block information",
                 Answer::with(hex("0100004A 22007070 010102 0C0007 0000000000000000"
                                  "00000001 0002 00000003 0004 0011 0022 0033 0044 EEEEEEEE EEEEEEEE")),
                 [](Bytes a) { return pdu::parseBlockInformation(a).has_value(); }),
      answerCase("block counts",
                 Answer::with(hex("'08'0001 '0E'0002 '0C'0003 '0A'0834 '0B'0005 '0D'0006 '0F'0007"), "0C FF09"),
                 [](Bytes a) { return pdu::Auswerten_AnzahlBausteineImAG(a).has_value(); }),
      answerCase("block list", Answer::with(hex("0001 2201 0003 2201")),
                 [](Bytes a) {
                   const auto numbers = pdu::Auswerten_BausteineEinesTypsImAG(a);
                   return numbers && numbers->size() == 2;
                 }),
      answerCase(
          "B stack", stackOf("0E04D2" + stackWords + "00 0C0005 000A 000B 000C 000D"),
          [](Bytes a) { return pdu::BStackDatenAuswerten(a).has_value(); }, true),
      answerCase(
          "U stack",
          stackOf("0C0005 0012 EEEE 0016 0018 EEEEEEEE 01000024 00000028 00000032 00000036 00000040"
                  "00000044 EEEE 0050 EE 080001 0056 EEEEEEEE EEEEEEEE 66"),
          [](Bytes a) {
            pdu::InterruptStack stack;
            return pdu::UStackDatenAuswerten(a, stack);
          },
          true),
      answerCase(
          "L stack", stackOf("0E000A EEEE 0002 1122"), [](Bytes a) { return pdu::LStackDatenAuswerten(a).has_value(); },
          true),
      {"block status of the host",
       hex("0010 0004 0000 0004 00000001 FF090002 1234"),
       {{0, 2}},
       [&](Bytes a) { return pdu::S7_BausteinstatusDatenAuswerten(a, watch, true); }},
  };
  for (const std::size_t prefix : kPrefixes) {
    cases.push_back(pushCase("status", prefix, "0002 FF090002 1111 FF090002 2222",
                             [&](Bytes a) { return pdu::S7_StatusVarDatenVomAGAuswerten(a, words, false); }));
    cases.push_back(pushCase("run", prefix, "0001 FF090004 1111 2222", [&](Bytes a) {
      return pdu::S7_StatusVarDatenVomAGAuswerten_Zusammenhaengend(a, words, false) == 0;
    }));
    cases.push_back(pushCase("control", prefix, "0002 FFFF",
                             [&](Bytes a) { return pdu::verdictOf(a, 2) == pdu::Verdict::Accepted; }));
    cases.push_back(pushCase("block status", prefix, "0004 0000 0004 00000001 FF090002 1234", [&](Bytes a) {
      return pdu::S7_BausteinstatusDatenAuswerten(a, watch, false) && watched[0].valid == 1;
    }));
  }

  for (const auto& [evaluator, answer, lengths, evaluate, lengthRequired, cutIsRead] : cases) {
    SCOPED_TRACE(evaluator);
    EXPECT_TRUE(evaluate(answer));
    for (const auto [at, countsFrom] : lengths) {
      SCOPED_TRACE("length at " + std::to_string(at));
      EXPECT_EQ(evaluate(withWord(answer, at, 0)), !lengthRequired);
      EXPECT_EQ(evaluate(withWord(answer, at, answer.size() - countsFrom + 1)), cutIsRead);
    }
  }
}

}  // namespace
}  // namespace tq4::test
