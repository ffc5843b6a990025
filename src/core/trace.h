// The trace file of one connection: every byte that its link moves, as hex.
#pragma once

#include <cstddef>
#include <cstdint>
#include <fstream>
#include <string_view>

#include "support/bytes.h"

namespace tq4 {

enum class TraceDirection : char { None = 'x', FromPlc = 'r', ToPlc = 'w' };

// The part of a frame that is a secret; the trace shows ** for each of its bytes.
struct Secret {
  std::size_t offset = 0;
  std::size_t length = 0;

  // The same bytes, seen from the start of a frame that has `head` more bytes in front.
  [[nodiscard]] constexpr Secret behind(std::size_t head) const { return {offset + head, length}; }
  [[nodiscard]] constexpr bool covers(std::size_t index) const { return index >= offset && index - offset < length; }
};

// All writers do nothing while the trace is closed, so links call them unconditionally.
class Trace {
 public:
  Trace() = default;
  Trace(const Trace&) = delete;
  Trace& operator=(const Trace&) = delete;
  ~Trace() { close(); }

  // Creates the file anew and writes its heading. True also when it is open already.
  bool open(int connectionId, std::string_view transportLine);
  void close();
  [[nodiscard]] bool TraceAktiv() const { return TraceDatei.is_open(); }

  // A whole frame; the next one starts a new line.
  void frame(TraceDirection direction, Bytes bytes, Secret secret = {});
  void Trace_ByteSchreiben(TraceDirection direction, std::uint8_t byte, bool endOfFrame = false, bool secret = false);
  void Trace_TextSchreiben(TraceDirection direction, std::string_view text);

 private:
  std::ofstream TraceDatei;
  TraceDirection TraceRichtung = TraceDirection::None;
  int TraceZeilenBytes = 0;
  std::uint32_t TraceZeilenStart = 0;
};

}  // namespace tq4
