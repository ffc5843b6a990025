// The ways in which the simulated adapter misbehaves on its line on demand; see PcAdapter::inject().
#pragma once

#include <chrono>
#include <utility>

#include "sim/fault.h"

namespace tq4::sim {

// What happens to one telegram on its way to the PC.
struct LineFault {
  // The STX with which the adapter announces it before it takes the PC's grant. An adapter repeats its STX at its own
  // pace while the PC is slow to grant it, so that more than one may stand in front of the PC's DLE.
  unsigned announcements = 1;
  // For the frame around it.
  Rewrite rewriteFrame;
  // The adapter grants the PC's final acknowledge of it and takes it, but it has already given up waiting for it:
  // it sends the telegram again, with the same number.
  bool sentAgain = false;
};

namespace line_fault {

// The PC grants it only `wait` after its first STX.
inline LineFault stxRepeated(std::chrono::milliseconds pace, std::chrono::milliseconds wait) {
  return {.announcements = 1 + static_cast<unsigned>(wait / pace)};
}
inline LineFault badCheckByte() {
  return {.rewriteFrame = [](Buffer& frame) { frame.back() ^= 0x40; }};
}
inline LineFault sentAgain() { return {.sentAgain = true}; }

// The same, for the telegram that carries a PDU at which Cpu::inject() aims it.
inline Fault carried(LineFault line) {
  return {
      .rewriteFrame = std::move(line.rewriteFrame), .announcements = line.announcements, .sentAgain = line.sentAgain};
}

}  // namespace line_fault
}  // namespace tq4::sim
