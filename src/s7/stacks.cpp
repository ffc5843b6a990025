#include "s7/stacks.h"

#include <utility>

#include "s7/szl.h"

namespace tq4 {
namespace {

constexpr ErrorWord kStackEmpty = 519;

// An answer of no more bytes than this, prefix included, holds no stack.
constexpr std::size_t kEmptyBlockStack = 40;
constexpr std::size_t kEmptyInterruptStack = 80;
constexpr std::size_t kEmptyLocalStack = 30;

// For the evaluators that take all of a stack or nothing.
template <class Stack, std::optional<Stack> (*evaluate)(Bytes)>
bool wholly(Bytes answer, Stack& stack) {
  std::optional<Stack> taken = evaluate(answer);
  if (taken) {
    stack = std::move(*taken);
  }
  return taken.has_value();
}

// `stack` is set once the stack's answer is evaluated: to what the evaluation took, from empty values.
template <class Ask, class Stack>
int readStack(TMPI_V2Class& connection, Ask ask, std::size_t emptySize, bool (*evaluate)(Bytes, Stack&),
              std::optional<Stack>& stack, ErrorWord& error) {
  error = 0;
  pdu::OperatingMode mode{};
  if (const int result = readOperatingMode(connection, mode, error); result != 0 || error != 0) {
    return result;
  }
  if (mode.isRun()) {
    error = errors::kWrongOperatingMode;
    return 0;
  }

  ByteBuffer<kStackAnswerCapacity> answer;
  if (const int result = ask(answer); result != 0 || error != 0) {
    return result;
  }
  if (answer.size() <= emptySize) {
    error = kStackEmpty;
    return 0;
  }
  error = evaluate(answer.written(), stack.emplace()) ? 0 : errors::kEvaluation;
  return 0;
}

}  // namespace

int GetBStackDatenVomAG(TMPI_V2Class& connection, std::optional<pdu::BlockStack>& stack, ErrorWord& error) {
  const auto ask = [&](ByteWriter& answer) { return connection.BStackDatenAbrufen(answer, error); };
  return readStack(connection, ask, kEmptyBlockStack, wholly<pdu::BlockStack, pdu::BStackDatenAuswerten>, stack, error);
}

int GetUStackDatenVomAG(TMPI_V2Class& connection, std::uint8_t level, std::optional<pdu::InterruptStack>& stack,
                        ErrorWord& error) {
  const auto ask = [&](ByteWriter& answer) { return connection.UStackDatenAbrufen(level, answer, error); };
  return readStack(connection, ask, kEmptyInterruptStack, pdu::UStackDatenAuswerten, stack, error);
}

int GetLStackDatenVomAG(TMPI_V2Class& connection, std::uint8_t first, std::uint8_t second,
                        std::optional<pdu::LocalStack>& stack, ErrorWord& error) {
  const auto ask = [&](ByteWriter& answer) { return connection.LStackDatenAbrufen(first, second, answer, error); };
  return readStack(connection, ask, kEmptyLocalStack, wholly<pdu::LocalStack, pdu::LStackDatenAuswerten>, stack, error);
}

}  // namespace tq4
