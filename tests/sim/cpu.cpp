#include "sim/cpu.h"

#include <algorithm>

namespace tq4::sim {
namespace {

std::span<std::uint8_t> existingBytes(State& state, Address address, std::size_t count) {
  const Cells cells = state.locate(address, count);
  if (cells.access != Access::Granted) {
    throw std::out_of_range{"the simulated CPU has no such bytes"};
  }
  return cells.bytes;
}

}  // namespace

Buffer Cpu::read(Address address, std::size_t count) {
  return with([&](State& state) { return copyOf(existingBytes(state, address, count)); });
}

void Cpu::write(Address address, const Buffer& bytes) {
  with([&](State& state) {
    std::copy(bytes.begin(), bytes.end(), existingBytes(state, address, bytes.size()).begin());
  });
}

void Cpu::putBlock(Buffer image) {
  const BlockId id = blockIdOf(image);
  with([&](State& state) { state.blocks[id] = std::move(image); });
}

std::optional<Buffer> Cpu::block(BlockId id) {
  return with([&](State& state) { return state.blocks.contains(id) ? std::optional{state.blocks[id]} : std::nullopt; });
}

Mode Cpu::mode() {
  return with([](State& state) { return state.mode; });
}

void Cpu::setMode(Mode mode) {
  with([&](State& state) { state.changeMode(mode); });
}

void Cpu::setSzl(std::uint16_t id, std::uint16_t index, std::optional<Szl> list) {
  with([&](State& state) { state.szl[{id, index}] = std::move(list); });
}

void Cpu::protect(Protection level, const std::string& password) {
  with([&](State& state) {
    state.protection = level;
    state.password = password;
  });
}

void Cpu::holdPushes(bool held) {
  with([&](State& state) { state.pushesHeld = held; });
}

void Cpu::inject(Fault fault, std::size_t skip) {
  inject(std::move(fault), [skip](View) mutable { return skip-- == 0; });
}

void Cpu::inject(Fault fault, PduPredicate when) {
  const std::lock_guard lock{mutex_};
  traps_.push_back({std::move(fault), std::move(when)});
}

void Cpu::release() {
  const std::lock_guard lock{mutex_};
  ++releases_;
}

std::size_t Cpu::armedFaults() {
  const std::lock_guard lock{mutex_};
  return traps_.size();
}

void Cpu::disarm() {
  const std::lock_guard lock{mutex_};
  traps_.clear();
}

std::vector<Buffer> Cpu::received() {
  const std::lock_guard lock{mutex_};
  return received_;
}

void Cpu::clearLog() {
  const std::lock_guard lock{mutex_};
  received_.clear();
}

void Cpu::stopLogging() {
  const std::lock_guard lock{mutex_};
  logging_ = false;
}

std::vector<std::string> Cpu::violations() {
  const std::lock_guard lock{mutex_};
  return violations_;
}

// Every trap sees every PDU, so that those that count do not disturb each other.
Fault Cpu::faultFor(View pdu) {
  auto sprung = traps_.end();
  for (auto trap = traps_.begin(); trap != traps_.end(); ++trap) {
    if (trap->when(pdu) && sprung == traps_.end()) {
      sprung = trap;
    }
  }
  if (sprung == traps_.end()) {
    return {};
  }
  Fault fault = std::move(sprung->fault);
  traps_.erase(sprung);
  return fault;
}

}  // namespace tq4::sim
