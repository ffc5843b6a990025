// All that the simulated CPU knows, as plain values. Tests reach it through Cpu::with().
#pragma once

#include <array>
#include <optional>
#include <utility>

#include "sim/cpu/block.h"

namespace tq4::sim {

// The values are the area bytes of the wire. Timers and counters take two bytes each.
enum class Area : std::uint8_t {
  Counters = 0x1C,
  Timers = 0x1D,
  Peripherals = 0x80,
  Inputs = 0x81,
  Outputs = 0x82,
  Flags = 0x83,
  Db = 0x84,
};

// A byte of the CPU's memory: {Area::Flags, 10} is MB 10, {Area::Db, 4, 7} is DB7.DBB4, {Area::Timers, 3} is T 3.
struct Address {
  Area area;
  std::size_t index = 0;
  std::uint16_t db = 0;
};

// The return codes of single items.
enum class Access : std::uint8_t {
  OutOfRange = 0x05,
  TypeNotSupported = 0x06,
  TypeInconsistent = 0x07,
  NoSuchObject = 0x0A,
  Granted = 0xFF,
};

struct Cells {
  Access access;
  std::span<std::uint8_t> bytes;
};

enum class Mode : std::uint8_t { Stop = 4, Run = 8 };
enum class ModeSwitch : std::uint8_t { Run = 1, RunP = 2, Stop = 3 };
enum class Protection : std::uint8_t { None = 0, Write = 2, ReadWrite = 3 };

// BCD: year, month, day, hour, minute, second, three digits of milliseconds, weekday.
using DateAndTime = std::array<std::uint8_t, 8>;

// A system status list: its records back to back.
struct Szl {
  std::size_t recordLength;
  Buffer records;
};

struct Registers {
  std::uint16_t statusWord = 0;
  std::uint32_t accumulator1 = 0;
  std::uint32_t accumulator2 = 0;
  std::uint32_t addressRegister1 = 0;
  std::uint32_t addressRegister2 = 0;
  std::uint16_t db1 = 0;
  std::uint16_t db2 = 0;
};

// A block that was being executed when the CPU stopped.
struct StackFrame {
  BlockId block;
  std::uint16_t address = 0;
  Registers registers;
  Buffer localData;
  // Not zero in the organisation block that is the outermost of its priority class.
  std::uint8_t priority = 0;
};

struct State {
  // Where `count` bytes from `address` lie, or why they do not exist.
  Cells locate(Address address, std::size_t count);
  // Also enters the change into the diagnostic buffer.
  void changeMode(Mode next);

  std::map<Area, Buffer> areas{{Area::Inputs, Buffer(16384)}, {Area::Outputs, Buffer(16384)},
                               {Area::Flags, Buffer(16384)},  {Area::Peripherals, Buffer(16384)},
                               {Area::Timers, Buffer(4096)},  {Area::Counters, Buffer(4096)}};
  Blocks blocks;
  // What survives a memory reset.
  Blocks rom;
  // The bytes of the last download of "F_PROGRAM".
  Buffer memoryCardImage;
  int compressions = 0;

  std::uint16_t maxPduSize = 240;
  Mode mode = Mode::Run;
  ModeSwitch modeSwitch = ModeSwitch::RunP;
  // Stands still.
  DateAndTime clock{0x24, 0x02, 0x29, 0x13, 0x37, 0x42, 0x12, 0x35};

  // Guards blocks, mode and clock; operands are always open. The password is in clear, at most 8 characters.
  Protection protection = Protection::None;
  std::string password;

  // Event ids, the newest first.
  std::vector<std::uint16_t> diagnosticBuffer{0x4302, 0x1381, 0x4301};
  // By id and index. An entry replaces the built-in list; an empty one takes it away.
  std::map<std::pair<std::uint16_t, std::uint16_t>, std::optional<Szl>> szl;

  // The innermost block first. The interrupt stack is asked for by priority, local data by priority and by the place in
  // that class, counted from 1.
  std::vector<StackFrame> stack;
  // For block status: the registers at the start of the block and after each statement that is executed, by address.
  Registers entryRegisters;
  std::map<std::uint16_t, Registers> executedStatements;
  // While set, the program reaches no trigger point: status and control jobs stay pending.
  bool pushesHeld = false;
  bool nextJobReleasesPushes = false;
  // Gives a new job the lowest number that no job has, as some CPUs do.
  bool reusesJobNumbers = false;
  // Takes a downloaded block whatever its length, as some CPUs do: one that lacks a part is then inserted all the same.
  bool takesBlocksOfAnyLength = false;
};

}  // namespace tq4::sim
