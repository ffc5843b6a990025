#pragma once

#include "api/services.h"
#include "harness/rigs/gateway_rig.h"
#include "tq4/mpi6.h"

namespace tq4::test {

// A host connected through a gateway to a CPU whose first flags are 11 22 33 44.
class BehindGateway : protected Connected {
 protected:
  using Knobs = sim::Gateway::Knobs;

  explicit BehindGateway(const Transport& transport) : Connected{transport} {
    cpu.write({sim::Area::Flags, 0}, hex("11 22 33 44"));
  }

  Outcome introduce() {
    return outcomeOf([&](short* error) { return MPI_V2_EinleitungsSequenz(id, 31, 1, error); });
  }

  Outcome connect(int rack = 0, int slot = 2, bool routed = false) {
    return outcomeOf([&](short* error) { return MPI_V2_KommunikationZumAGAufbauen(id, 2, error, rack, slot, routed); });
  }

  // Leaves a new TCP connection on which nothing has happened yet.
  void reopen() {
    rig.disconnect(id);
    rig.open(id);
    forget();
  }

  void forget() { gateway.tcp().clearTraffic(); }

  // The byte, or else the negative result or minus the error word.
  int flag(std::uint8_t address) {
    sim::Buffer item = sim::Builder{}.append(hex("10 02 0001 0000 83 00")).word(address * 8U);
    sim::Buffer data(1500);
    unsigned short length = 0;
    const Outcome outcome = call(MPI_V2_OP_Protokoll_Daten_Lesen, item.data(), std::uint8_t{1}, data.data(), &length);
    return outcome == kDone ? data[4] : outcome.result != 0 ? outcome.result : -outcome.errorWord;
  }

  // The answer to a single shot of MB 1, whose request has `head` in front and `padding` bytes behind it.
  Outcome statusOfFlag(sim::Buffer& answer, const std::string& head = "00 0C 0000 0000", std::size_t padding = 0) {
    sim::Buffer request = hex(head +
                              "3207 00 FFFF 00 000C 0024 0001 1208 1241 0200 0000 0000 FF09 0020 0014 0008"
                              "0000 0000 0001 0000 0001 0001 0001 0001 0001 0000 0001 0101 0000 0001");
    request.resize(request.size() + padding);
    answer.assign(1000, 0);
    short length = 0;
    const Outcome outcome = call(MPI_V2_MPI_StatusVariableSingleShot, request.data(), answer.data(),
                                 static_cast<short>(request.size()), &length);
    answer.resize(static_cast<std::size_t>(length));
    return outcome;
  }

  // A continuous job that writes MB 0.
  unsigned short startControl() {
    StrukturStatusSteuernVariable record{.code = 0x0101, .valueToWrite = 7, .inControl = 1, .inStatus = 1, .size = 1};
    StrukturStatusSteuernVariable* list = &record;
    unsigned short job = 0;
    short error = 0;
    EXPECT_EQ(MPI_V2_MPI_EinleitungSteuernVarKontinuierlich(id, &list, 2, 0, &job, &error, 1), 0);
    return job;
  }

  Outcome pollControl(unsigned short job, bool discard) {
    short length = 0;
    int pending = 0;
    return call(MPI_V2_MPI_SteuernVarKontinuierlichAufrufen, sim::Buffer(1000).data(), &length, job, &pending, discard);
  }

  GatewayRig& rig = static_cast<GatewayRig&>(station.rig());
  sim::Gateway& gateway = rig.gateway;
};

inline void swallow(sim::Buffer& message) { message.clear(); }

inline sim::Rewrite setting(std::size_t offset, std::uint8_t value) {
  return [=](sim::Buffer& message) { message.at(offset) = value; };
}

}  // namespace tq4::test
