// The line between the PC and the adapter. Whoever has a telegram announces it with STX; the other side grants it with
// DLE, takes the frame and says so with another DLE.
//
// The USB cable speaks the same, except that it takes the PC's telegrams without a frame and is not purged after a
// failed receive.
#pragma once

#include <chrono>
#include <cstdint>
#include <optional>

#include "platform/serial_port.h"
#include "transport/dialog/link.h"
#include "transport/serial/frame.h"

namespace tq4::serial {

// A telegram of an MPI connection carries the connection's address pair; those of the adapter itself have none.
enum class Addressee { Anyone, ThisConnection };

// Lives for one service call.
class Line {
 public:
  // The stages of send(), and behind them those of the receive() in ask().
  enum Stage : std::size_t { NotGranted, NotWritten, NotTaken, NotAnnounced, NotReceived, kStagesOfAsk };

  explicit Line(TMPI_V2Class& connection);

  // Bytes

  // None when nothing came in that time. Zero means the time-out for a first byte.
  std::optional<std::uint8_t> RS232_ZeichenLesen(std::chrono::microseconds timeout = {});
  bool expect(std::uint8_t byte) { return RS232_ZeichenLesen() == byte; }
  // Whether the last read came to nothing because of the port rather than a silent adapter.
  [[nodiscard]] bool broken() const { return broken_; }

  bool RS232_ZeichenSchreiben(std::uint8_t byte);
  void RS232_PufferLoeschen();
  void RS232_PufferLoeschenNachPause();

  // Frames

  bool RS232_TelegrammSenden(Bytes telegram, Secret secret = {});
  // The state in which the frame ended or the adapter fell silent. Does not purge.
  FrameReceiver::State readFrame(Telegram& telegram);
  bool RS232_TelegrammEmpfangen(Telegram& telegram, Addressee addressee);

  // Handshakes. The DLE behind a telegram received is the caller's to write, once it has checked the telegram.

  // STX, DLE, the frame, DLE. A telegram too long for a frame is NotWritten, and not even announced.
  dialog::Outcome send(Bytes telegram, Secret secret = {});
  // Whether the last send() was NotGranted because the adapter announced a telegram of its own in its place.
  [[nodiscard]] bool announcedInstead() const { return announced_; }
  // send(), for a telegram that has been granted already.
  dialog::Outcome sendGranted(Bytes telegram, Secret secret = {});
  // Grants the telegram that the adapter has announced and takes it. A failure leaves the line cleared.
  bool receive(Telegram& telegram, Addressee addressee);
  // send(), STX and receive().
  dialog::Outcome ask(Bytes telegram, Telegram& answer, Addressee addressee, Secret secret = {});

 private:
  bool RS232_BlockSchreiben(Bytes bytes, Secret secret = {});
  void traceFailure(const platform::SerialPort::Read& read);
  void clearAfterFailure();

  TMPI_V2Class& connection_;
  const platform::SerialPort& port_;
  const bool isCable_;
  bool broken_ = false;
  bool announced_ = false;
};

}  // namespace tq4::serial
