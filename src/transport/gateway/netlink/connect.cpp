// Taking a SAP of a NetLink and connecting to a CPU through it, and the way back.
#include "transport/dialog/commands.h"
#include "transport/dialog/life_cycle.h"
#include "transport/gateway/bus.h"
#include "transport/gateway/netlink/link.h"
#include "transport/gateway/netlink/netlink.h"

namespace tq4::netlink {
namespace {

constexpr auto acknowledge = NetLink_QuittungSendenUndZaehlen;

constexpr int kStationListTooShort = 538;

// An acknowledge, a telegram and another acknowledge; 0, or -1 to -3 for the one that failed.
int tell(TMPI_V2Class& connection, Bytes telegram, Request request = Request::Data) {
  if (!acknowledge(connection)) {
    return -1;
  }
  if (!NetLink_S7TelegrammSenden(connection, telegram, request)) {
    return -2;
  }
  return acknowledge(connection) ? 0 : -3;
}

// After a refusal the disconnect is sent twice.
void NetLink_VerbindungZumAGTrennen(TMPI_V2Class& connection) {
  if (acknowledge(connection) && NetLink_S7TelegrammSenden(connection, {&mpi::kDisconnect, 1})) {
    NetLink_KommunikationAbschliessen(connection);
  }
}

// Other PCs may hold the SAP; the one that was free stays the connection's for the next time.
int takeSap(TMPI_V2Class& connection) {
  constexpr std::uint8_t kFirstSap = 20;
  constexpr std::uint8_t kLastSap = 33;

  for (int unacknowledged = -1;; unacknowledged = -9) {
    if (!acknowledge(connection)) {
      return unacknowledged;
    }
    if (!NetLink_VerbindungOeffnenSenden(connection)) {
      return -2;
    }
    const std::optional<bool> busy = NetLink_VerbindungOeffnenAntwortEmpfangen(connection);
    if (!busy.has_value()) {
      NetLink_VerbindungZumAGTrennen(connection);
      return -3;
    }
    if (!*busy) {
      return 0;
    }
    if (connection.NetLink_SSAP < kFirstSap || connection.NetLink_SSAP >= kLastSap) {
      return -100;
    }
    ++connection.NetLink_SSAP;
  }
}

int NetLink_AktionszaehlerRuecksetzen(TMPI_V2Class& connection, CpuLocation location, ErrorWord& error) {
  constexpr std::size_t kShortestAnswer = 12;

  error = 0;
  ByteBuffer<bus::kLongestConnectRequest> request;
  bus::writeConnectRequest(connection, location, request);
  if (const int result = tell(connection, request.written(), Request::Connect); result != 0) {
    return result;
  }
  const Message answer = NetLink_DatenIndikationEmpfangen(connection, Kind::Other, false);
  if (!answer.outcome.done()) {
    return -4;
  }
  if (answer.telegram().size() < kShortestAnswer) {
    if (sameBytes(answer.telegram(), {&mpi::kDisconnect, 1})) {
      NetLink_VerbindungZumAGTrennen(connection);
    }
    return -5;
  }
  NetLinkState& state = connection.state<NetLinkState>();
  state.NetLink_DSAP = answer.payload[kRemoteSap];
  // The CPU has opened a new MPI connection, and sends nothing more for the old one.
  state.forgetSkipped();
  connection.outstanding = {};
  S7_AktionszaehlerRuecksetzen(connection);
  return 0;
}

int confirmConnection(TMPI_V2Class& connection) {
  constexpr int kStepsBefore = 8;

  if (const int result = tell(connection, std::array<std::uint8_t, 2>{mpi::kConnectConfirm, 0x01}); result != 0) {
    return result - kStepsBefore;
  }
  return NetLink_DatenIndikationEmpfangen(connection, Kind::Other).outcome.done() ? 0 : -12;
}

int NetLink_KommunikationZumAGAufbauen(TMPI_V2Class& connection, CpuLocation location, ErrorWord& error) {
  error = 0;
  // The gateway ends its connection to the CPU, if it had one, and opens a new one, which owes nothing.
  connection.state<NetLinkState>().restartNumbering();
  connection.outstanding = {};
  if (const int result = takeSap(connection); result != 0) {
    return result;
  }
  if (NetLink_AktionszaehlerRuecksetzen(connection, location, error) != 0) {
    return -4;
  }
  if (const int result = confirmConnection(connection); result != 0) {
    return result;
  }
  NetLinkLink link{connection};
  if (!link.acknowledge()) {
    return -14;
  }
  if (dialog::setUpCommunication(link, mpi::kParallelJobs, {}, error) != 0) {
    return -15;
  }
  return link.acknowledge() ? 0 : -16;
}

int NetLink_ErreichbareTeilnehmer(TMPI_V2Class& connection, ByteWriter& list) {
  constexpr std::size_t kShortestReply = 70;

  list.clear();
  if (!acknowledge(connection)) {
    return -1;
  }
  const std::optional<Bytes> reply = NetLink_TeilnehmerListeAbfragen(connection);
  if (!reply) {
    return -2;
  }
  if (reply->size() < kShortestReply) {
    return kStationListTooShort;
  }
  list.bytes(reply->subspan(kIndicationHeadSize));
  return acknowledge(connection) ? 0 : -3;
}

// The command is that of a PC adapter, and so is the answer that is looked for in the indication.
int NetLink_GetDirektAngeschlosseneCPU(TMPI_V2Class& connection, std::uint8_t& address) {
  constexpr std::size_t kEchoSize = 2;

  if (const int result = tell(connection, mpi::kNameDirectCpu); result != 0) {
    return result;
  }
  const Message answer = NetLink_DatenIndikationEmpfangen(connection, Kind::Other);
  if (!answer.outcome.done()) {
    return -4;
  }
  if (!sameBytes(answer.payload.first(kEchoSize), Bytes{mpi::kNameDirectCpu}.first(kEchoSize))) {
    return -6;
  }
  address = answer.payload[mpi::kDirectCpu];
  return 0;
}

int disconnectAndClose(TMPI_V2Class& connection) {
  const int result = connection.EinleitungErfolgt ? NetLink_KommunikationAbschliessen(connection) : 0;
  connection.EinleitungErfolgt = false;
  NetLink_VerbindungAbbauen(connection);
  return result;
}

}  // namespace

int NetLink_KommunikationAbschliessen(TMPI_V2Class& connection) {
  if (const int result = tell(connection, {&mpi::kDisconnect, 1}); result != 0) {
    return result;
  }
  // Whatever the CPU answers, the SAP is given back.
  if (!NetLink_DatenIndikationEmpfangen(connection, Kind::Other).outcome.done()) {
    return -4;
  }
  if (!acknowledge(connection)) {
    return -5;
  }
  if (!NetLink_VerbindungSchliessenSenden(connection)) {
    return -6;
  }
  return NetLink_VerbindungSchliessenAntwortEmpfangen(connection) ? 0 : -7;
}

void addConnect(Services& services) {
  services.traceLine = [](const TMPI_V2Class& connection) {
    return "NetLink  IP: " + connection.IPAdresseNetLink + "  AG: " + std::to_string(connection.AGAdresse) +
           "  PG: " + std::to_string(connection.EigeneStationsadresse) + "\n\n";
  };
  services.EinleitungsSequenz = dialog::nothingToIntroduce;
  services.KommunikationZumAGAufbauen = NetLink_KommunikationZumAGAufbauen;
  services.AktionszaehlerRuecksetzen = NetLink_AktionszaehlerRuecksetzen;
  services.KommunikationAbschliessen = disconnectAndClose;
  services.ErreichbareTeilnehmer = NetLink_ErreichbareTeilnehmer;
  services.GetDirektAngeschlosseneCPU = NetLink_GetDirektAngeschlosseneCPU;
}

}  // namespace tq4::netlink
