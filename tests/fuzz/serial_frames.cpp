// Arbitrary bytes from a PC adapter: to the frame receiver, and through a port to the services above it.
#include <sys/socket.h>
#include <unistd.h>

#include <cstdlib>
#include <functional>

#include "harness/fake_clock.h"
#include "transport/serial/frame.h"
#include "transport/serial/ports.h"
#include "transport/serial/serial.h"

using namespace tq4;
using namespace tq4::serial;

namespace {

void require(bool condition) {
  if (!condition) {
    std::abort();
  }
}

FrameReceiver::State receive(Bytes frame, Telegram& telegram) {
  FrameReceiver receiver{telegram};
  for (const std::uint8_t byte : frame) {
    receiver.take(byte);
  }
  return receiver.state();
}

// No telegram of the adapter's begins with STX: the receiver passes over an STX where a frame starts, which the adapter
// repeats until it is granted the line.
void comesBackFromItsFrame(Bytes telegram) {
  if (!telegram.empty() && telegram[0] == STX) {
    return;
  }
  ByteBuffer<2 * kLongestTelegramReceived + 3> frame;
  Telegram received;
  require(writeFrame(telegram, frame) && receive(frame.written(), received) == FrameReceiver::State::Complete);
  require(sameBytes(received.written(), telegram));
}

// A fuzzer would hardly find check bytes and heads, so the input is a script. A byte below 0x20 stands for itself, and
// any other for a well-made telegram of the connection with the next (byte - 0x20) bytes, and the STX before it.
std::vector<std::uint8_t> lineFrom(ByteReader& script) {
  constexpr std::uint8_t kFirstLength = 0x20;
  std::vector<std::uint8_t> line;
  while (script.remaining() != 0) {
    const std::uint8_t step = script.u8();
    if (step < kFirstLength) {
      line.push_back(step);
      continue;
    }
    Telegram telegram;
    telegram.bytes({0x00, 0x0C, 0x00, 0x00}).bytes(script.bytes(step - kFirstLength));
    ByteBuffer<kLongestFrameSent> frame;
    writeFrame(telegram.written(), frame);
    line.push_back(STX);
    line.insert(line.end(), frame.written().begin(), frame.written().end());
  }
  return line;
}

void runService(std::uint8_t choice, TMPI_V2Class& connection) {
  constexpr std::array<std::uint8_t, 20> kRequest{0x00, 0x0C, 0, 0, 0, 0, 0x32, 0x07};
  std::vector<std::uint8_t> buffer(300);
  ByteWriter answer{buffer};
  SzlQuery szl;
  std::uint8_t address = 0;
  ErrorWord error = 0;
  const std::function<int()> services[] = {
      [&] { return connection.EinleitungsSequenz(31, 0, error); },
      [&] { return connection.AktionszaehlerRuecksetzen({}, error); },
      [&] { return connection.ErreichbareTeilnehmer(answer); },
      [&] { return connection.GetDirektAngeschlosseneCPU(address); },
      [&] { return connection.KommunikationAbschliessen(); },
      [&] { return connection.InfoUeberAGAbfragen(szl, answer, error); },
      [&] { return connection.BStackDatenAbrufen(answer, error); },
      [&] {
        return connection.StatusVariableKontinuierlichAbfragen({kRequest, 0, true}, answer, error);
      },
  };
  // The second run meets what the first has left.
  services[choice % std::size(services)]();
  services[choice / std::size(services) % std::size(services)]();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const Bytes input{data, std::min<std::size_t>(size, 4096)};
  Telegram telegram;
  receive(input, telegram);
  comesBackFromItsFrame(input.first(std::min(size, kLongestTelegramReceived)));

  ByteReader script{input};
  const std::uint8_t choice = script.u8();
  const std::vector<std::uint8_t> line = lineFrom(script);
  int ends[2];
  require(::socketpair(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK, 0, ends) == 0);
  require(::write(ends[1], line.data(), line.size()) == static_cast<ssize_t>(line.size()));
  ::shutdown(ends[1], SHUT_WR);

  const test::FakeClock clock;
  const Services services = pcAdapterServices();
  TMPI_V2Class connection{0, 100, services};
  connection.TimeOut_RS232 = connection.TimeOutZeichen_RS232 = 100;
  SetClasshandleComID(connection, platform::SerialPort{ends[0]});
  runService(choice, connection);
  ::close(ends[0]);
  ::close(ends[1]);
  return 0;
}
