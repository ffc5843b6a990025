#include "harness/rigs/hosted_rigs.h"

#include <gmock/gmock.h>

#include "core/instances.h"
#include "harness/stand_ins.h"
#include "tq4/mpi_v2.h"
#include "transport/tcp/s7online/link.h"

namespace tq4::test {
namespace {

void load(bool (*loader)()) {
  const InstalledStandIns installed;
  requireSuccess("loading the client library", loader() ? 0 : 1);
}

void introduceAndConnect(int id) {
  short error = 0;
  requireSuccess("introducing", MPI_V2_EinleitungsSequenz(id, 31, 0, &error));
  const short result = MPI_V2_KommunikationZumAGAufbauen(id, sim::CallServer::kCpuStation, &error, 0, 2, false);
  requireSuccess("connecting", result, error);
}

}  // namespace

BrentaRig::BrentaRig(sim::Cpu& cpu) : server{cpu} { load(MPI_V2_MPI_V2_BrentaMitFunktionenLaden); }

BrentaRig::~BrentaRig() {
  MPI_V2_MPI_V2_BrentaDLLFreigeben();
  EXPECT_EQ(server.openHandles(), 0U);
  EXPECT_THAT(server.calls().objections(), testing::IsEmpty());
}

void BrentaRig::setTimeout(int /*id*/, std::chrono::milliseconds timeout) { server.calls().patience = timeout; }

void BrentaRig::connect(int id) {
  short error = 0;
  requireSuccess("resetting the counters", MPI_V2_MPI_AktionszaehlerRuecksetzen(id, &error, -1, -1, false));
  introduceAndConnect(id);
}

void BrentaRig::disconnect(int id) { MPI_V2_MPI_KommunikationAbschliessen(id); }

Transport brentaTransport() {
  return {.name = "Brenta",
          .kind = TQ4_BRENTA_SERIAL,
          .answerPrefix = 0,
          .lacks = {Service::Variables, Service::LongTransfers, Service::DeleteA, Service::NewBlockStatus,
                    Service::JobAnnouncement, Service::DirectPdu},
          .start = [](sim::Cpu& cpu) -> std::unique_ptr<Rig> { return std::make_unique<BrentaRig>(cpu); }};
}

S7OnlineRig::S7OnlineRig(sim::Cpu& cpu) : driver{cpu} { load(MPI_V2_SimaticManagerDLLFunktionenLaden); }

S7OnlineRig::~S7OnlineRig() {
  MPI_V2_SimaticManagerDLLFreigeben();
  EXPECT_EQ(driver.openHandles(), 0U);
  EXPECT_THAT(driver.calls().objections(), testing::IsEmpty());
}

// Hosts cannot set how long this transport polls.
void S7OnlineRig::setTimeout(int id, std::chrono::milliseconds timeout) {
  driver.calls().patience = timeout;
  findInstance(id)->state<s7online::S7OnlineState>().S7OnlineTimeOut = timeout;
}

void S7OnlineRig::connect(int id) {
  char name[] = "S7Online";
  int error = 0;
  const int handle = SimaticManager_OpenS7online(id, name, &error);
  requireSuccess("opening", std::min(handle, 0), error);
  introduceAndConnect(id);
}

void S7OnlineRig::disconnect(int id) { MPI_V2_MPI_KommunikationAbschliessen(id); }

Transport s7OnlineTransport() {
  return {.name = "S7Online",
          .kind = TQ4_S7ONLINE,
          .answerPrefix = 0,
          .lacks = {Service::JobAnnouncement, Service::DirectPdu, Service::PendingControl, Service::CounterResetAlone},
          .start = [](sim::Cpu& cpu) -> std::unique_ptr<Rig> { return std::make_unique<S7OnlineRig>(cpu); }};
}

}  // namespace tq4::test
