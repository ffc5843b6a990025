#include "transport/serial/adapter.h"

#include "platform/serial_port.h"

namespace tq4::test {

std::chrono::microseconds ImpatientClock::now() {
  if (platform::systemClock().now() - lastAsked_ >= platform::SerialPort::kReadWait) {
    adapter_.settle();
    if (!adapter_.terminal().hasUnreadBytes()) {
      ++leaps;
      if (afterLeap) {
        afterLeap();
      }
    }
  }
  lastAsked_ = platform::systemClock().now();
  return inner_.now() + leaps * kLeap;
}

Adapter::Adapter() : Connected{serialTransport()} {
  cpu.write({sim::Area::Flags, 0}, hex("11 22 33 44"));
  adapter.clearLog();
}

Outcome Adapter::connect(unsigned char address, int rack, int slot) {
  return outcomeOf(
      [&](short* error) { return MPI_V2_KommunikationZumAGAufbauen(id, address, error, rack, slot, false); });
}

int Adapter::flagOver(int connectionId, unsigned char address) {
  sim::Buffer item = hex("10 02 0001 0000 83 0000 00");
  item.back() = static_cast<std::uint8_t>(address * 8);
  sim::Buffer data(1000);
  unsigned short length = 0;
  short error = 0;
  const short result = MPI_V2_OP_Protokoll_Daten_Lesen(connectionId, item.data(), 1, data.data(), &length, &error);
  return result != 0 ? result : error != 0 ? -error : data.at(4);
}

std::vector<long> Adapter::pauses() {
  std::vector<long> milliseconds;
  for (const std::chrono::microseconds pause : station.clock.sleeps()) {
    milliseconds.push_back(pause.count() / 1000);
  }
  station.clock.clearSleeps();
  return milliseconds;
}

sim::Buffer Adapter::lastConnectRequest() {
  std::vector<sim::Buffer> telegrams = adapter.telegrams();
  std::erase_if(telegrams, [](const sim::Buffer& telegram) { return sim::wordAt(telegram, 0) != 0x000D; });
  return telegrams.empty() ? sim::Buffer{} : telegrams.back();
}

}  // namespace tq4::test
