#include "harness/rigs/gateway_rig.h"

#include "tq4/mpi_v2.h"

namespace tq4::test {
namespace {

using Model = sim::Gateway::Model;

TQ4_LONG microseconds(std::chrono::milliseconds time) { return static_cast<TQ4_LONG>(time.count() * 1000); }

template <Model model, bool split>
std::unique_ptr<Rig> start(sim::Cpu& cpu) {
  auto rig = std::make_unique<GatewayRig>(cpu, model);
  rig->gateway.with([](sim::Gateway::Knobs& knobs) { knobs.split = split; });
  return rig;
}

template <Model model>
Transport splitting(Transport transport, const char* name) {
  transport.name = name;
  transport.start = start<model, true>;
  return transport;
}

}  // namespace

void GatewayRig::setTimeout(int id, std::chrono::milliseconds timeout) {
  MPI_V2_SetNetLinkTimeOutLesen(id, microseconds(timeout));
  // This one waits twice.
  MPI_V2_SetNetLinkProTimeOutLesen(id, microseconds(timeout) / 2);
}

void GatewayRig::open(int id) {
  MPI_V2_SetNetLinkTimeOutSchreiben(id, microseconds(kPatientTimeout));
  MPI_V2_SetNetLinkProTimeOutSchreiben(id, microseconds(kPatientTimeout));
  // Its pauses would stand among those that tests look for.
  MPI_V2_SetNetLinkGigabitSleepAusfuehren(id, 0);
  std::string address = gateway.address();
  const auto openTcp =
      model_ == Model::NetLink ? MPI_V2_VerbindungZuNetLinkAufbauen : MPI_V2_VerbindungZuNetLinkProAufbauen;
  requireSuccess("opening", openTcp(id, address.data()));
}

void GatewayRig::connect(int id) {
  open(id);
  short error = 0;
  short result = MPI_V2_EinleitungsSequenz(id, 31, 0, &error);
  requireSuccess("introducing", result, error);
  result = MPI_V2_KommunikationZumAGAufbauen(id, 2, &error, 0, 2, false);
  requireSuccess("connecting", result, error);
}

void GatewayRig::disconnect(int id) { MPI_V2_MPI_KommunikationAbschliessen(id); }

Transport netLinkTransport() {
  return {.name = "NetLink",
          .kind = TQ4_NETLINK,
          .answerPrefix = 2,
          .lacks = {Service::JobAnnouncement, Service::DirectPdu},
          .start = start<Model::NetLink, false>};
}

Transport netLinkProTransport() {
  return {.name = "NetLinkPro",
          .kind = TQ4_NETLINK_PRO,
          .answerPrefix = 3,
          .lacks = {Service::JobAnnouncement, Service::DirectPdu, Service::PendingControl},
          .start = start<Model::NetLinkPro, false>};
}

std::vector<Transport> gatewayTransports() {
  return {netLinkTransport(), splitting<Model::NetLink>(netLinkTransport(), "NetLinkSplit"), netLinkProTransport(),
          splitting<Model::NetLinkPro>(netLinkProTransport(), "NetLinkProSplit")};
}

}  // namespace tq4::test
