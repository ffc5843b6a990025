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

// What an evaluator makes of an answer.
enum class Outcome {
  Refused,
  All,   // everything that the answer holds
  Less,  // what the length leaves of it: none of the statements, not every control item
};

void PrintTo(Outcome outcome, std::ostream* out) {
  *out << (outcome == Outcome::Refused ? "refused" : outcome == Outcome::All ? "all" : "less");
}

Outcome allOrRefused(bool evaluated) { return evaluated ? Outcome::All : Outcome::Refused; }

// A length field, where the bytes that it counts begin, and what the evaluator makes of a length of 0 and of one that
// leaves out the last byte.
struct LengthField {
  std::size_t at;
  std::size_t countsFrom;
  Outcome ofZero = Outcome::All;
  Outcome ofOneShort = Outcome::Refused;
};

struct Case {
  std::string evaluator;
  Bytes8 answer;
  std::vector<LengthField> lengths;
  std::function<Outcome(Bytes)> evaluate;
  // A length beyond the answer shows that it was cut. An SZL list keeps its whole records all the same, as its head
  // counts them; any other answer is refused, the block list as well.
  Outcome ofCut = Outcome::Refused;
};

LengthField dataPartLength(const Answer& answer, Outcome ofZero = Outcome::All, Outcome ofOneShort = Outcome::Refused) {
  const std::size_t rest = pdu::dataPartOf(answer.bytes())->rest.size();
  return {answer.bytes().size() - rest - 2, answer.bytes().size() - rest, ofZero, ofOneShort};
}

Case answerCase(std::string evaluator, const Answer& answer, std::function<Outcome(Bytes)> evaluate,
                Outcome ofZero = Outcome::All, Outcome ofOneShort = Outcome::Refused) {
  return {std::move(evaluator),
          sim::copyOf(answer.bytes()),
          {dataPartLength(answer, ofZero, ofOneShort)},
          std::move(evaluate)};
}

// A push carries the length of its data part and, inside it, that of the job's data.
Case pushCase(const std::string& evaluator, std::size_t prefix, std::string_view data,
              std::function<Outcome(Bytes)> evaluate, LengthField jobData = {}) {
  jobData.at = prefix + pdu::kJobDataLength;
  jobData.countsFrom = prefix + pdu::kPushData;
  return {evaluator + " behind " + std::to_string(prefix),
          pushOf(prefix, data),
          {{prefix + pdu::kPayloadLength, prefix + pdu::kPayload}, jobData},
          std::move(evaluate)};
}

Bytes8 withWord(Bytes8 bytes, std::size_t at, std::size_t value) {
  ByteWriter::patching(bytes).u16At(at, value);
  return bytes;
}

pdu::Variable operand(std::uint16_t code, std::uint8_t size) {
  return {.code = code, .inControl = 1, .inStatus = 1, .size = size};
}

// A length of 0 says nothing about where the data end, and all that stands behind it is taken, unless the device gives
// it a meaning of its own; a length beyond the answer shows that it was cut, and it is refused, but for the whole
// records of an SZL list.
TEST(AnnouncedData, IsOneRuleForEveryEvaluator) {
  using enum Outcome;
  Records<pdu::Variable> words{{operand(0x0201, 2), operand(0x0201, 2)}};
  Records<pdu::Statement> watched{{statement(4, 0x0102, "0201 0000 0000")}};
  const pdu::Watch watch{watched, 0x0001, pdu::JobForm::New};
  const auto executed = [&](bool evaluated) { return !evaluated ? Refused : watched[0].valid == 1 ? All : Less; };
  const std::string stackWords = " 000A 000B 000C 000D EEEEEEEE ";
  const Answer mode = Answer::with(hex("0424 0000 0014 0001 5144FF08 00000000 00000000 00000000 00000000"));
  const Answer diagnostics =
      Answer::with(hex("00A0 0000 0014 0002 4302 0203 0404 0606 0808 0A0A 2402291337421235"
                       "4303 0203 0404 0606 0808 0A0A 2402291337421236"));

  std::vector<Case> cases{
      {"mode",
       sim::copyOf(mode.bytes()),
       {dataPartLength(mode)},
       [](Bytes a) { return allOrRefused(pdu::S7_Auswerten_SZL_0424_0000(a).has_value()); },
       All},
      // The first answer's length counts only its own records, those of the further answers stand behind it.
      {"diagnostic buffer",
       sim::copyOf(diagnostics.bytes()),
       {dataPartLength(diagnostics, All, All)},
       [](Bytes a) {
         const auto buffer = pdu::S7_Auswerten_SZL_00A0_0000(a, pdu::kSzlDiagnosticBuffer);
         return !buffer ? Refused : buffer->entries.size() == 2 ? All : Less;
       },
       All},
      answerCase(
          "block information",
          Answer::with(hex("0100004A 22007070 010102 0C0007 0000000000000000"
                           "00000001 0002 00000003 0004 0011 0022 0033 0044 EEEEEEEE EEEEEEEE")),
          [](Bytes a) { return allOrRefused(pdu::parseBlockInformation(a).has_value()); }, All, All),
      // The CPU announces exactly seven entries.
      answerCase(
          "block counts",
          Answer::with(hex("'08'0001 '0E'0002 '0C'0003 '0A'0834 '0B'0005 '0D'0006 '0F'0007"), "0C FF09"),
          [](Bytes a) { return allOrRefused(pdu::Auswerten_AnzahlBausteineImAG(a).has_value()); }, Refused),
      // The entries of further answers are joined behind the first, whose length stays as it came.
      answerCase(
          "block list", Answer::with(hex("0001 2201 0003 2201")),
          [](Bytes a) {
            const auto numbers = pdu::Auswerten_BausteineEinesTypsImAG(a);
            return !numbers ? Refused : numbers->size() == 2 ? All : Less;
          },
          All, All),
      answerCase(
          "B stack", stackOf("0E04D2" + stackWords + "00 0C0005 000A 000B 000C 000D"),
          [](Bytes a) { return allOrRefused(pdu::BStackDatenAuswerten(a).has_value()); }, Refused),
      answerCase(
          "U stack",
          stackOf("0C0005 0012 EEEE 0016 0018 EEEEEEEE 01000024 00000028 00000032 00000036 00000040"
                  "00000044 EEEE 0050 EE 080001 0056 EEEEEEEE EEEEEEEE 66"),
          [](Bytes a) {
            pdu::InterruptStack stack;
            return allOrRefused(pdu::UStackDatenAuswerten(a, stack));
          },
          Refused),
      // One byte short, the local data end before their count.
      answerCase(
          "L stack", stackOf("0E000A EEEE 0002 1122"),
          [](Bytes a) { return allOrRefused(pdu::LStackDatenAuswerten(a).has_value()); }, Refused),
      // A length of 0: no statement was executed.
      {"block status of the host",
       hex("0010 0004 0000 0004 00000001 FF090002 1234"),
       {{0, 2, Less}},
       [&](Bytes a) { return executed(pdu::S7_BausteinstatusDatenAuswerten(a, watch, true)); }},
  };
  for (const std::size_t prefix : kPrefixes) {
    cases.push_back(pushCase("status", prefix, "0002 FF090002 1111 FF090002 2222", [&](Bytes a) {
      return allOrRefused(pdu::S7_StatusVarDatenVomAGAuswerten(a, words, false));
    }));
    cases.push_back(pushCase("run", prefix, "0001 FF090004 1111 2222", [&](Bytes a) {
      return allOrRefused(pdu::S7_StatusVarDatenVomAGAuswerten_Zusammenhaengend(a, words, false) == 0);
    }));
    // One byte short, the second item has no return code: it was not written.
    cases.push_back(
        pushCase("control", prefix, "0002 FFFF",
                 [&](Bytes a) {
                   const pdu::Verdict verdict = pdu::verdictOf(a, 2);
                   return verdict == pdu::Verdict::None ? Refused : verdict == pdu::Verdict::Accepted ? All : Less;
                 },
                 {.ofOneShort = Less}));
    // A job-data length of 0: no statement was executed.
    cases.push_back(pushCase("block status", prefix, "0004 0000 0004 00000001 FF090002 1234",
                             [&](Bytes a) { return executed(pdu::S7_BausteinstatusDatenAuswerten(a, watch, false)); },
                             {.ofZero = Less}));
  }

  for (const auto& [evaluator, answer, lengths, evaluate, ofCut] : cases) {
    SCOPED_TRACE(evaluator);
    EXPECT_EQ(evaluate(answer), Outcome::All);
    for (const auto [at, countsFrom, ofZero, ofOneShort] : lengths) {
      SCOPED_TRACE("length at " + std::to_string(at));
      const std::size_t whole = answer.size() - countsFrom;
      EXPECT_EQ(evaluate(withWord(answer, at, 0)), ofZero);
      EXPECT_EQ(evaluate(withWord(answer, at, whole - 1)), ofOneShort);
      EXPECT_EQ(evaluate(withWord(answer, at, whole + 1)), ofCut);
    }
  }
}

}  // namespace
}  // namespace tq4::test
