// Block status in its two forms, which differ only in how the order names the statements.
#include "sim/cpu/jobs.h"

namespace tq4::sim {
namespace {

// In the parameter of the order.
constexpr std::size_t kBlockAt = 21;
constexpr std::size_t kFirstAddressAt = 24;
constexpr std::size_t kCodeLengthAt = 26;

// The low byte of a request word of the new form. The high byte counts the operands.
enum Wanted : unsigned {
  kStatusWord = 0x01,
  kAccumulator1 = 0x02,
  kAccumulator2 = 0x04,
  kAddressRegister1 = 0x08,
  kAddressRegister2 = 0x10,
  kDbRegisters = 0x20,
};

struct Statement {
  std::uint16_t address;
  unsigned request;
};

struct Watch {
  unsigned entryRequest;
  std::vector<Statement> statements;
  // Those of all statements, in their order.
  View operands;
};

// The old word asks for both accumulators with one bit, always gets the status word, and says "no operands" in bit 15.
unsigned inNewForm(unsigned old) {
  const unsigned operands = (old & 0x8000) != 0 ? 0 : old & 0x7F00;
  return operands | kStatusWord | ((old & 1) != 0 ? kAccumulator1 | kAccumulator2 : 0) | (old & 0x0E) << 2;
}

// The old order mirrors the code: a request word where each statement begins, and zeros for the rest of it.
Watch readOldOrder(const Order& order) {
  const View code = slice(order.data, 2, wordAt(order.parameter, kCodeLengthAt));
  Watch watch{inNewForm(wordAt(order.data, 0)), {}, from(order.data, 2 + code.size())};
  for (std::size_t offset = 0; offset < code.size(); offset += 2) {
    if (wordAt(code, offset) != 0) {
      const auto address = static_cast<std::uint16_t>(wordAt(order.parameter, kFirstAddressAt) + offset);
      watch.statements.push_back({address, inNewForm(wordAt(code, offset))});
    }
  }
  return watch;
}

Watch readNewOrder(const Order& order) {
  const View list = slice(order.data, 4, std::size_t{4} * byteAt(order.data, 1));
  Watch watch{wordAt(order.data, 2), {}, from(order.data, 4 + list.size())};
  for (std::size_t offset = 0; offset < list.size(); offset += 4) {
    watch.statements.push_back({wordAt(list, offset), wordAt(list, offset + 2)});
  }
  return watch;
}

void appendRegisters(Builder& result, const Registers& registers, unsigned request) {
  if ((request & kStatusWord) != 0) {
    result.word(registers.statusWord);
  }
  for (const auto& [bit, value] :
       {std::pair{kAccumulator1, registers.accumulator1}, std::pair{kAccumulator2, registers.accumulator2},
        std::pair{kAddressRegister1, registers.addressRegister1},
        std::pair{kAddressRegister2, registers.addressRegister2}}) {
    if ((request & bit) != 0) {
      result.dword(value);
    }
  }
  if ((request & kDbRegisters) != 0) {
    result.append(dbRegisters(registers));
  }
}

}  // namespace

Buffer dbRegisters(const Registers& registers) {
  const auto typeOf = [](std::uint16_t db) { return db == 0 ? 0 : static_cast<std::size_t>(BlockType::DB); };
  return Builder{}.byte(typeOf(registers.db1)).byte(typeOf(registers.db2)).word(registers.db1).word(registers.db2);
}

BlockId watchedBlock(const Order& order) {
  return {static_cast<BlockType>(byteAt(order.parameter, kBlockAt)), wordAt(order.parameter, kBlockAt + 1)};
}

Buffer blockStatus(State& state, const Order& order, bool newForm) {
  Watch watch = newForm ? readNewOrder(order) : readOldOrder(order);
  Builder result;
  appendRegisters(result.word(wordAt(order.parameter, kFirstAddressAt)), state.entryRegisters, watch.entryRequest);

  for (const Statement& statement : watch.statements) {
    const View operands = slice(watch.operands, 0, (statement.request >> 8) * kOperandSize);
    watch.operands = from(watch.operands, operands.size());
    const auto executed = state.executedStatements.find(statement.address);
    if (executed == state.executedStatements.end()) {
      continue;
    }
    appendRegisters(result.word(statement.address), executed->second, statement.request);
    for (std::size_t offset = 0; offset < operands.size(); offset += kOperandSize) {
      appendOperandValue(result, state, slice(operands, offset, kOperandSize));
    }
  }
  return result;
}

}  // namespace tq4::sim
