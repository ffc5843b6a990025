// A connection to the CPU through the simulated PC adapter on COM 1.
#pragma once

#include "api/services.h"
#include "core/instances.h"
#include "harness/counters.h"
#include "harness/rigs/serial_rig.h"

namespace tq4::test {

// Once a read of the port has come back empty and the adapter has nothing more to say, much time passes at once. So a
// silence costs a test one read, and no slow machine is mistaken for one.
class ImpatientClock final : public platform::Clock {
 public:
  static constexpr std::chrono::seconds kLeap{40};

  explicit ImpatientClock(sim::PcAdapter& adapter) : adapter_{adapter} { platform::replaceClock(this); }
  ImpatientClock(const ImpatientClock&) = delete;
  ImpatientClock& operator=(const ImpatientClock&) = delete;
  ~ImpatientClock() { platform::replaceClock(&inner_); }

  std::chrono::microseconds now() override;
  void sleep(std::chrono::microseconds duration) override { inner_.sleep(duration); }

  int leaps = 0;
  std::function<void()> afterLeap;

 private:
  sim::PcAdapter& adapter_;
  platform::Clock& inner_ = platform::clock();
  std::chrono::microseconds lastAsked_ = platform::systemClock().now();
};

class Adapter : public testing::Test, protected Connected {
 protected:
  Adapter();

  Outcome introduce(unsigned char highest = 31, unsigned char own = 0) {
    return call(MPI_V2_EinleitungsSequenz, highest, own);
  }
  Outcome connect(unsigned char address = 2, int rack = 0, int slot = 2);
  Outcome recover() { return call(MPI_V2_MPI_FehlerBeseitigenMitKomuAufbau); }
  // Of the flags 11 22 33 44: the byte, minus the error word, or the step code.
  int flag(unsigned char address) { return flagOver(id, address); }
  static int flagOver(int connectionId, unsigned char address);
  // The library's pauses in milliseconds, since the last call.
  std::vector<long> pauses();
  // The last connect request since the log was cleared.
  sim::Buffer lastConnectRequest();
  [[nodiscard]] Counters counters() const { return countersOf(id); }

  TMPI_V2Class& connection = *findInstance(id);
  sim::PcAdapter& adapter = static_cast<SerialRig&>(station.rig()).adapter;
  ImpatientClock clock{adapter};
};

inline sim::Rewrite replaceBy(std::string_view bytes) {
  return [replacement = hex(bytes)](sim::Buffer& telegram) { telegram = replacement; };
}

inline sim::Rewrite flip(std::size_t offset) {
  return [offset](sim::Buffer& bytes) { bytes.at(offset) ^= 0x04; };
}

inline void flipCheckByte(sim::Buffer& frame) { frame.back() ^= 0x40; }

}  // namespace tq4::test
