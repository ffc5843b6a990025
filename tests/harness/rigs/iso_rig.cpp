#include "harness/rigs/iso_rig.h"

#include "tq4/mpi_v2.h"

namespace tq4::test {

void IsoRig::setTimeout(int id, std::chrono::milliseconds timeout) {
  MPI_V2_SetTimeOutLesen_ZRT_RFC1006(id, static_cast<TQ4_LONG>(timeout.count() * 1000));
}

void IsoRig::connect(int id) {
  constexpr int kRack = 0;
  constexpr int kSlot = 2;
  MPI_V2_SetTimeOutSchreiben_ZRT_RFC1006(id, static_cast<TQ4_LONG>(kPatientTimeout.count() * 1000));
  MPI_V2_SetPortNummerZRT_RFC1006(id, server.port());
  std::string address = server.address();
  requireSuccess("opening", MPI_V2_VerbindungZuCPAufbauen_ZRT_RFC1006(id, address.data(), kSlot, kRack));

  short error = 0;
  requireSuccess("introducing", MPI_V2_EinleitungsSequenz(id, 31, 0, &error));
  requireSuccess("resetting the counters", MPI_V2_MPI_AktionszaehlerRuecksetzen(id, &error, kRack, kSlot, false));
  const short result = MPI_V2_KommunikationZumAGAufbauen(id, 2, &error, kRack, kSlot, false);
  requireSuccess("connecting", result, error);
}

void IsoRig::disconnect(int id) { MPI_V2_MPI_KommunikationAbschliessen(id); }

Transport isoTransport() {
  return {.name = "IsoOnTcp",
          .kind = TQ4_ISO_ON_TCP,
          .answerPrefix = 0,
          .lacks = {Service::JobAnnouncement},
          .start = [](sim::Cpu& cpu) -> std::unique_ptr<Rig> { return std::make_unique<IsoRig>(cpu); }};
}

}  // namespace tq4::test
