#include "core/trace.h"

#include <chrono>
#include <string>

#include "platform/clock.h"
#include "platform/files.h"
#include "support/text.h"
#include "support/utility.h"

namespace tq4 {
namespace {

constexpr int kBytesPerLine = 16;
constexpr std::size_t kTimeDigits = 8;

// Wraps after 49 days; differences stay right.
std::uint32_t millisecondsNow() {
  const auto now = std::chrono::duration_cast<std::chrono::milliseconds>(platform::clock().now());
  return static_cast<std::uint32_t>(now.count());
}

std::string dateAndTime() {
  return "Datum: " + U_GetAktuellesSystemDatumStr() + ", Uhrzeit: " + U_GetAktuelleSystemZeitStr();
}

std::string_view sender(TraceDirection direction) { return direction == TraceDirection::FromPlc ? "AG: " : "PC: "; }

}  // namespace

bool Trace::open(int connectionId, std::string_view transportLine) {
  if (TraceAktiv()) {
    return true;
  }
  TraceDatei.open(platform::hostPath("C:\\TRACE_S7_" + std::to_string(connectionId) + ".TXT"));
  if (!TraceAktiv()) {
    return false;
  }
  TraceDatei << "MPI Trace File:\n\n" << dateAndTime() << transportLine << "\n\n";
  return true;
}

void Trace::close() {
  if (TraceAktiv()) {
    TraceDatei << "\n\n---------- Ende der Protokollierung " << dateAndTime() << "\n\n";
    TraceDatei.close();
  }
}

void Trace::frame(TraceDirection direction, Bytes bytes, Secret secret) {
  if (!TraceAktiv()) {
    return;
  }
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    Trace_ByteSchreiben(direction, bytes[i], i + 1 == bytes.size(), secret.covers(i));
  }
}

void Trace::Trace_ByteSchreiben(TraceDirection direction, std::uint8_t byte, bool endOfFrame, bool secret) {
  if (!TraceAktiv()) {
    return;
  }
  if (direction != TraceRichtung || TraceZeilenBytes >= kBytesPerLine) {
    const std::uint32_t now = millisecondsNow();
    TraceDatei << '\n' << decimalText(now - TraceZeilenStart, kTimeDigits) << ' ' << sender(direction);
    TraceZeilenBytes = 0;
    TraceZeilenStart = now;
  }
  TraceDatei << (secret ? "**" : hexText(byte, 2)) << "  ";
  // A frame's last byte leaves its line open when it is also the first byte on it.
  TraceZeilenBytes = endOfFrame && TraceZeilenBytes > 0 ? kBytesPerLine : TraceZeilenBytes + 1;
  TraceRichtung = direction;
}

void Trace::Trace_TextSchreiben(TraceDirection direction, std::string_view text) {
  if (TraceAktiv()) {
    TraceDatei << '\n' << text << '\n' << sender(direction);
    TraceRichtung = direction;
  }
}

}  // namespace tq4
