/*
 * Drives a serial connection through the library's exports: it opens the interface, sends the
 * introduction sequence and then builds the connection to the PLC, each step checked before the
 * next begins. Disconnecting runs the other way, communication first and interface last, under a
 * short receive timeout.
 */
#include "core/instances.h"
#include "harness/rigs/serial_rig.h"
#include "support/scoped_value.h"
#include "tq4/mpi_v2.h"

namespace tq4::test {

void SerialRig::setTimeout(int id, std::chrono::milliseconds timeout) {
  TMPI_V2Class& connection = *findInstance(id);
  // The count is cut to 16 bits, so 65535 ms is the longest timeout that arrives intact.
  connection.TimeOut_RS232 = connection.TimeOutZeichen_RS232 = static_cast<std::uint16_t>(timeout.count());
}

void SerialRig::connect(int id) {
  bool wasOpen = false;
  requireSuccess("opening", MPI_V2_MPI_SchnittstelleOeffnen(id, 1, 38400, &wasOpen));
  short error = 0;
  short result = MPI_V2_EinleitungsSequenz(id, 31, 0, &error);
  requireSuccess("introducing", result, error);
  result = MPI_V2_KommunikationZumAGAufbauen(id, 2, &error, 0, 2, false);
  requireSuccess("connecting", result, error);
}

void SerialRig::disconnect(int id) {
  const ScopedValue timeout{findInstance(id)->TimeOut_RS232, kShortTimeout.count()};
  MPI_V2_MPI_KommunikationAbschliessen(id);
  MPI_V2_MPI_SchnittstelleSchliessen(id);
}

Transport serialTransport() {
  return {.name = "PcAdapter",
          .kind = TQ4_PC_ADAPTER,
          .answerPrefix = 6,
          .lacks = {Service::DirectPdu, Service::CounterResetAlone},
          .start = [](sim::Cpu& cpu) -> std::unique_ptr<Rig> { return std::make_unique<SerialRig>(cpu); }};
}

}  // namespace tq4::test
