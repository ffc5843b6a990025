// Where the program stood when the CPU stopped: block stack, interrupt stack, local data.
#include <algorithm>

#include "sim/cpu/jobs.h"

namespace tq4::sim {
namespace {

Builder& appendId(Builder& bytes, BlockId id) { return bytes.byte(static_cast<std::uint8_t>(id.type)).word(id.number); }

// Every stack begins with one byte that clients skip.
Buffer stackPayload(View contents) { return jobResult(Builder{}.byte(0).append(contents)); }

bool isStopped(Exchange& exchange) {
  if (exchange.state.mode != Mode::Stop) {
    exchange.refuse(error::kWrongMode);
    return false;
  }
  return exchange.passes(Protection::ReadWrite);
}

// The frames of the class that the request names, its organisation block last.
std::vector<StackFrame> priorityClass(const Exchange& exchange) {
  const std::uint8_t wanted = byteAt(Order{exchange.request.payload()}.data, 0);
  std::vector<StackFrame> frames;
  for (const StackFrame& frame : exchange.state.stack) {
    frames.push_back(frame);
    if (frame.priority != 0) {
      if (frame.priority == wanted) {
        return frames;
      }
      frames.clear();
    }
  }
  return {};
}

}  // namespace

// What does not fit the answer is pushed behind it, unasked.
void readBlockStack(Exchange& exchange) {
  if (!isStopped(exchange)) {
    return;
  }
  Builder entries;
  for (const StackFrame& frame : exchange.state.stack) {
    appendId(entries, frame.block).word(frame.address).append(dbRegisters(frame.registers));
    entries.dword(0).byte(frame.priority);
    if (frame.priority != 0) {
      entries.bytes({0, 0, 0}).append(exchange.state.clock).byte(0);
    }
  }

  const Buffer payload = stackPayload(entries);
  const std::size_t partSize = exchange.partner.pduSize - kUserdataOverhead;
  UserdataHead head{exchange.request.group(), exchange.request.subfunction(), 1};
  head.dataUnit = payload.size() > partSize ? 1 : 0;
  for (std::size_t offset = 0; offset < payload.size(); offset += partSize) {
    const View part = slice(payload, offset, std::min(partSize, payload.size() - offset));
    head.more = offset + partSize < payload.size();
    exchange.output.push_back(offset == 0 ? userdataAnswer(exchange.request.reference, head, part)
                                          : userdataPush(head, part));
  }
}

void readInterruptStack(Exchange& exchange) {
  if (!isStopped(exchange)) {
    return;
  }
  const std::vector<StackFrame> frames = priorityClass(exchange);
  if (frames.empty()) {
    exchange.refuse(error::kNoSuchLevel);
    return;
  }
  const Registers& registers = frames.front().registers;
  Builder stack;
  appendId(stack, frames.front().block).word(frames.front().address).append(dbRegisters(registers)).dword(0);
  // This CPU has no accumulators 3 and 4.
  stack.dword(registers.accumulator1).dword(registers.accumulator2).dword(0).dword(0);
  stack.dword(registers.addressRegister1).dword(registers.addressRegister2).word(0).word(registers.statusWord).byte(0);
  appendId(stack, frames.back().block).word(frames.back().address).word(0).dword(0);
  // The start information of the organisation block: event, priority, number, eight bytes of details, time.
  stack.word(0x1103).byte(frames.back().priority).byte(frames.back().block.number).dword(0).dword(0);
  exchange.answerUserdata(stackPayload(stack.append(exchange.state.clock)));
}

void readLocalStack(Exchange& exchange) {
  if (!isStopped(exchange)) {
    return;
  }
  const std::vector<StackFrame> frames = priorityClass(exchange);
  const std::size_t place = byteAt(Order{exchange.request.payload()}.data, 1);
  if (place == 0 || place > frames.size()) {
    exchange.refuse(error::kNoSuchLevel);
    return;
  }
  const StackFrame& frame = frames[place - 1];
  Builder stack;
  appendId(stack, frame.block).word(frame.address).word(frame.localData.size()).append(frame.localData);
  stack.word(0).word(frames.back().priority).dword(0).append(exchange.state.clock);
  exchange.answerUserdata(stackPayload(stack));
}

}  // namespace tq4::sim
