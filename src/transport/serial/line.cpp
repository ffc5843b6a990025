#include "transport/serial/line.h"

#include <string>

#include "platform/clock.h"
#include "support/utility.h"
#include "tq4/mpi_v2/connection.h"
#include "transport/serial/ports.h"
#include "transport/serial/telegrams.h"

namespace tq4::serial {

using dialog::Outcome;
using platform::SerialPort;
using std::chrono::milliseconds;

Line::Line(TMPI_V2Class& connection)
    : connection_{connection}, port_{portOf(connection)}, isCable_{connection.UebertragungsWeg == TQ4_USB_CABLE} {}

std::optional<std::uint8_t> Line::RS232_ZeichenLesen(std::chrono::microseconds timeout) {
  const platform::Deadline deadline{timeout.count() != 0 ? timeout : milliseconds{connection_.TimeOut_RS232}};
  broken_ = !port_.isOpen();
  while (port_.isOpen()) {
    const SerialPort::Read read = port_.read();
    broken_ = read.status != SerialPort::Read::Byte && read.status != SerialPort::Read::Nothing;
    if (read.status == SerialPort::Read::Byte) {
      connection_.trace.Trace_ByteSchreiben(TraceDirection::FromPlc, read.byte);
      if (isCable_) {
        connection_.KommunikationAliveErhoehen();
      }
      return read.byte;
    }
    // A port may come back, but one that fails does so without waiting.
    if (broken_) {
      traceFailure(read);
      platform::clock().sleep(SerialPort::kReadWait);
    }
    if (deadline.expired()) {
      break;
    }
  }
  connection_.trace.Trace_TextSchreiben(TraceDirection::FromPlc, "TimeOutRead");
  return std::nullopt;
}

void Line::traceFailure(const SerialPort::Read& read) {
  const auto text = [&]() -> std::string {
    switch (read.status) {
      case SerialPort::Read::Incomplete: return "ERROR_IO_INCOMPLETE";
      case SerialPort::Read::WaitFailed: return "TimeOutRead";
      case SerialPort::Read::DeviceFailed: return "ERROR_IO_DEVICE";
      default: return "GetLastError()=" + std::to_string(read.systemError);
    }
  };
  connection_.trace.Trace_TextSchreiben(TraceDirection::FromPlc, text());
}

// The last byte of a frame with a secret is its check byte, which would give a part of the secret away.
bool Line::RS232_BlockSchreiben(Bytes bytes, Secret secret) {
  if (!port_.isOpen()) {
    return false;
  }
  const bool written = port_.write(bytes);
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    const bool hidden = secret.covers(i) || (secret.length != 0 && i + 1 == bytes.size());
    connection_.trace.Trace_ByteSchreiben(TraceDirection::ToPlc, bytes[i], false, hidden);
  }
  if (!written) {
    connection_.trace.Trace_TextSchreiben(TraceDirection::FromPlc, " Feh write");
  }
  return written;
}

bool Line::RS232_ZeichenSchreiben(std::uint8_t byte) {
  if (port_.isOpen() && !isCable_) {
    connection_.KommunikationAliveErhoehen();
  }
  return RS232_BlockSchreiben({&byte, 1});
}

void Line::RS232_PufferLoeschen() {
  if (port_.isOpen()) {
    port_.purge();
  }
}

void Line::RS232_PufferLoeschenNachPause() {
  if (port_.isOpen()) {
    U_MyDelay(100);
    port_.purge();
  }
}

void Line::clearAfterFailure() {
  if (!isCable_) {
    RS232_PufferLoeschenNachPause();
  }
}

bool Line::RS232_TelegrammSenden(Bytes telegram, Secret secret) {
  if (isCable_) {
    return RS232_BlockSchreiben(telegram, secret);
  }
  ByteBuffer<kLongestFrameSent> frame;
  return writeFrame(telegram, frame) && RS232_BlockSchreiben(frame.written(), secretInFrame(telegram, secret));
}

FrameReceiver::State Line::readFrame(Telegram& telegram) {
  using State = FrameReceiver::State;
  FrameReceiver receiver{telegram};
  while (!receiver.ended()) {
    const bool first = receiver.state() == State::Start || receiver.state() == State::CheckByte;
    const auto byte = RS232_ZeichenLesen(milliseconds{first ? 0 : connection_.TimeOutZeichen_RS232});
    if (!byte) {
      break;
    }
    receiver.take(*byte);
  }
  return receiver.state();
}

bool Line::RS232_TelegrammEmpfangen(Telegram& telegram, Addressee addressee) {
  const bool received = readFrame(telegram) == FrameReceiver::State::Complete &&
                        (addressee == Addressee::Anyone || isAddressedTo(connection_, telegram.written()));
  if (!received) {
    clearAfterFailure();
  }
  return received;
}

Outcome Line::send(Bytes telegram, Secret secret) {
  if (ByteBuffer<kLongestFrameSent> frame; !writeFrame(telegram, frame)) {
    return Outcome::failedAt(NotWritten);
  }
  RS232_ZeichenSchreiben(STX);
  const std::optional<std::uint8_t> grant = RS232_ZeichenLesen();
  announced_ = grant == STX;
  return grant == DLE ? sendGranted(telegram, secret) : Outcome::failedAt(NotGranted);
}

Outcome Line::sendGranted(Bytes telegram, Secret secret) {
  if (!RS232_TelegrammSenden(telegram, secret)) {
    return Outcome::failedAt(NotWritten);
  }
  return expect(DLE) ? Outcome{} : Outcome::failedAt(NotTaken);
}

bool Line::receive(Telegram& telegram, Addressee addressee) {
  RS232_ZeichenSchreiben(DLE);
  if (RS232_TelegrammEmpfangen(telegram, addressee)) {
    return true;
  }
  RS232_ZeichenSchreiben(DLE);
  clearAfterFailure();
  return false;
}

Outcome Line::ask(Bytes telegram, Telegram& answer, Addressee addressee, Secret secret) {
  if (const Outcome sent = send(telegram, secret); !sent.done()) {
    return sent;
  }
  if (!expect(STX)) {
    return Outcome::failedAt(NotAnnounced);
  }
  return receive(answer, addressee) ? Outcome{} : Outcome::failedAt(NotReceived);
}

}  // namespace tq4::serial
