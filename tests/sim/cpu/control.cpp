// Operating mode, memory management, clock and password.
#include <algorithm>

#include "sim/cpu/services.h"

namespace tq4::sim {
namespace {

// A change of mode that cannot be made is answered without an error word, by a reason behind the function code.
enum class Reason : std::uint8_t { SwitchAtStop = 0x02, AlreadyRunning = 0x03, AlreadyStopped = 0x07 };

void decline(Exchange& exchange, Reason reason) {
  exchange.answer(Builder{}.byte(exchange.request.function()).byte(static_cast<std::uint8_t>(reason)));
}

// Unlike other refusals, that of a program invocation names its function.
void fail(Exchange& exchange, std::uint16_t errorWord) {
  exchange.output.push_back(ackData(exchange.request.reference, exchange.request.parameter.first(1), {}, errorWord));
}

bool mayChange(Exchange& exchange) {
  if (exchange.state.protection != Protection::None && !exchange.partner.legitimised) {
    fail(exchange, error::kProtected);
    return false;
  }
  return true;
}

// The argument of both is a count, a zero byte and one block id with its file system.
void insertBlock(Exchange& exchange, View argument) {
  auto block = exchange.partner.passiveBlocks.extract(parseBlockId(from(argument, 2)));
  if (block.empty()) {
    fail(exchange, error::kNoSuchBlock);
    return;
  }
  exchange.state.blocks[block.key()] = std::move(block.mapped());
  exchange.confirm();
}

void deleteBlock(Exchange& exchange, View argument) {
  if (exchange.state.blocks.erase(parseBlockId(from(argument, 2))) == 0) {
    fail(exchange, error::kNoSuchBlock);
    return;
  }
  exchange.confirm();
}

// Warm and hot restart alike.
void restart(Exchange& exchange) {
  if (exchange.state.mode == Mode::Run) {
    decline(exchange, Reason::AlreadyRunning);
  } else if (exchange.state.modeSwitch == ModeSwitch::Stop) {
    decline(exchange, Reason::SwitchAtStop);
  } else {
    exchange.state.changeMode(Mode::Run);
    exchange.confirm();
  }
}

void copyRamToRom(Exchange& exchange) {
  if (exchange.state.mode != Mode::Stop) {
    fail(exchange, error::kWrongState);
    return;
  }
  exchange.state.rom = exchange.state.blocks;
  exchange.confirm();
}

std::string decodePassword(View encoded) {
  constexpr std::uint8_t kKey = 0x55;
  std::string clear;
  for (std::size_t index = 0; index < encoded.size(); ++index) {
    clear += static_cast<char>(encoded[index] ^ kKey ^ (index < 2 ? 0 : encoded[index - 2]));
  }
  return clear.substr(0, clear.find_last_not_of(' ') + 1);
}

}  // namespace

void invokeProgram(Exchange& exchange) {
  const View parameter = exchange.request.parameter;
  const View argument = slice(parameter, 10, wordAt(parameter, 8));
  const View name = from(parameter, 10 + argument.size());
  const std::string program = textAt(name, 1, byteAt(name, 0));

  if (!mayChange(exchange)) {
    return;
  }
  if (program == "P_PROGRAM") {
    restart(exchange);
  } else if (program == "_INSE") {
    insertBlock(exchange, argument);
  } else if (program == "_DELE") {
    deleteBlock(exchange, argument);
  } else if (program == "_MODU") {
    copyRamToRom(exchange);
  } else if (program == "_GARB") {
    ++exchange.state.compressions;
    exchange.confirm();
  } else {
    fail(exchange, error::kNotImplemented);
  }
}

void stop(Exchange& exchange) {
  if (!mayChange(exchange)) {
    return;
  }
  if (exchange.state.mode == Mode::Stop) {
    decline(exchange, Reason::AlreadyStopped);
  } else {
    exchange.state.changeMode(Mode::Stop);
    exchange.confirm();
  }
}

void hotRestart(Exchange& exchange) {
  if (!mayChange(exchange)) {
    return;
  }
  restart(exchange);
}

void resetMemory(Exchange& exchange) {
  State& state = exchange.state;
  if (!exchange.passes(Protection::Write)) {
    return;
  }
  if (state.mode != Mode::Stop) {
    exchange.refuse(error::kWrongMode);
    return;
  }
  for (auto& [area, bytes] : state.areas) {
    std::fill(bytes.begin(), bytes.end(), std::uint8_t{0});
  }
  state.blocks = state.rom;
  state.stack.clear();
  exchange.answerUserdata();
}

// A reserved byte and the century go before the date.
void readClock(Exchange& exchange) { exchange.answerUserdata(Builder{}.word(0x0019).append(exchange.state.clock)); }

void setClock(Exchange& exchange) {
  if (exchange.passes(Protection::Write)) {
    DateAndTime& clock = exchange.state.clock;
    std::copy_n(slice(exchange.request.payload(), 2, clock.size()).begin(), clock.size(), clock.begin());
    exchange.answerUserdata();
  }
}

void checkPassword(Exchange& exchange) {
  if (exchange.state.protection == Protection::None) {
    exchange.refuse(error::kNoPasswordSet);
  } else if (exchange.partner.legitimised) {
    exchange.refuse(error::kAlreadyLegitimised);
  } else if (decodePassword(slice(exchange.request.payload(), 0, 8)) != exchange.state.password) {
    exchange.refuse(error::kWrongPassword);
  } else {
    exchange.partner.legitimised = true;
    exchange.answerUserdata();
  }
}

}  // namespace tq4::sim
