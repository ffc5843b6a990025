// The life of a Brenta connection: the server connection of the process, an adapter of its own, and a line on that.
#include <algorithm>
#include <string>

#include "core/instances.h"
#include "support/utility.h"
#include "tq4/mpi_v2/connection.h"
#include "transport/dialog/commands.h"
#include "transport/dialog/life_cycle.h"
#include "transport/dialog/mpi.h"
#include "transport/tcp/brenta/brenta.h"
#include "transport/tcp/brenta/link.h"

namespace tq4::brenta {
namespace {

using Brenta = BrentaFunktionen;

constexpr int kNoServer = 0x223;
constexpr int kNoAdapter = 0x224;
constexpr int kNoLine = 0x225;
constexpr int kNoStationList = 0x226;
constexpr int kNotDisconnected = 0x227;
constexpr int kNotConnected = 0x229;
constexpr int kNotNegotiated = 0x22A;
constexpr int kSetupFailed = 0x22B;

constexpr const char* kAdapterDescription = "leer";
// What the server is told as the address of every RFC 1006 adapter.
constexpr const char* BrentaRFC1006AdapterIP = "192.168.0.1";

bool isSerial(const TMPI_V2Class& connection) { return connection.UebertragungsWeg == TQ4_BRENTA_SERIAL; }

bool openServer(const char* clientName) {
  if (!brentaLibrary.isLoaded()) {
    return false;
  }
  if (BrentaServerHandle == nullptr &&
      brentaLibrary.functions().BRNServerOpen(clientName, &BrentaServerHandle, &BrentaClientNummer) != 0) {
    BrentaServerHandle = nullptr;
  }
  return BrentaServerHandle != nullptr;
}

void closeServerUnlessNeeded() {
  const std::vector<TMPI_V2Class*> all = liveInstances();
  const bool needed = std::any_of(all.begin(), all.end(), [](const TMPI_V2Class* other) {
    return other->EinleitungErfolgt && (isSerial(*other) || other->UebertragungsWeg == TQ4_BRENTA_RFC1006);
  });
  if (needed) {
    return;
  }
  if (BrentaServerHandle != nullptr && brentaLibrary.isLoaded()) {
    brentaLibrary.functions().BRNServerClose(&BrentaServerHandle);
  }
  BrentaServerHandle = nullptr;
}

// The line is forgotten whatever the server says.
bool disconnectLine(BrentaState& state) {
  const Brenta::Handle line = std::exchange(state.BrentaLinienHandle, 0);
  return line == 0 || callBrenta(&Brenta::BRNDisConnect, state.BrentaAdapterHandle, line);
}

void releaseAdapter(BrentaState& state) {
  disconnectLine(state);
  if (const Brenta::Handle adapter = std::exchange(state.BrentaAdapterHandle, 0); adapter != 0) {
    callBrenta(&Brenta::BRNDeleteAdapter, adapter);
  }
}

// 0 on failure.
Brenta::Handle createAdapter(const TMPI_V2Class& connection) {
  const std::string id = std::to_string(connection.InstanzID);
  Brenta::Handle adapter = 0;
  if (isSerial(connection)) {
    const std::string port = "COM" + std::to_string(connection.ComNummer);
    const bool created = callBrenta(&Brenta::BRNMpiOverComPortCreateAdapterEx, ("MPI-Netz-" + id).c_str(),
                                    kAdapterDescription, port.c_str(), static_cast<std::int32_t>(connection.Baudrate),
                                    static_cast<std::int32_t>(connection.SekundaereBaudrate),
                                    connection.EigeneStationsadresse, connection.HoechsteStationsadresse, &adapter);
    return created ? adapter : 0;
  }
  const bool created = callBrenta(&Brenta::BRNISOonTCPCreateAdapter, ("RFC1006-Netz-" + id).c_str(),
                                  kAdapterDescription, BrentaRFC1006AdapterIP, &adapter);
  return created ? adapter : 0;
}

// 0 on failure. An RFC 1006 line is connected as it is created.
Brenta::Handle createLine(const TMPI_V2Class& connection, Brenta::Handle adapter) {
  const std::string name = "Line-" + std::to_string(connection.InstanzID);
  Brenta::Handle line = 0;
  const bool created =
      isSerial(connection)
          ? callBrenta(&Brenta::BRNMpiOverComPortCreateLine, adapter, name.c_str(), connection.AGAdresse, &line)
          : callBrenta(&Brenta::BRNISOonTCPConnect, adapter, name.c_str(), connection.IPAdresseBrentaRFC1006.c_str(),
                       connection.SlotNummerBrentaRFC1006, &line);
  return created ? line : 0;
}

int Brenta_EinleitungsSequenz(TMPI_V2Class& connection, std::uint8_t highestAddress, std::uint8_t ownAddress,
                              ErrorWord& error) {
  error = 0;
  connection.HoechsteStationsadresse = highestAddress;
  connection.EigeneStationsadresse = ownAddress;
  if (!openServer(isSerial(connection) ? "ZRT-MPI-Client" : "ZRT-RFC1006-Client-2000")) {
    connection.EinleitungErfolgt = false;
    return kNoServer;
  }
  BrentaState& state = connection.state<BrentaState>();
  releaseAdapter(state);
  state.BrentaAdapterHandle = createAdapter(connection);
  return state.BrentaAdapterHandle != 0 ? 0 : kNoAdapter;
}

int Brenta_PDUFestlegen(TMPI_V2Class& connection, ErrorWord& error) {
  BrentaLink link{connection};
  return dialog::setUpCommunication(link, mpi::kParallelJobs, {.send = -1, .receive = -6, .header = -7, .function = -8},
                                    error);
}

// The server knows neither racks nor routing.
int Brenta_KommunikationZumAGAufbauen(TMPI_V2Class& connection, CpuLocation /*location*/, ErrorWord& error) {
  error = 0;
  auto& [adapter, line] = connection.state<BrentaState>();
  if (BrentaClientNummer == 0 || adapter == 0 || line != 0) {
    return kNoLine;
  }
  line = createLine(connection, adapter);
  if (line == 0) {
    return kNoLine;
  }
  // A new line owes nothing.
  connection.state<hosted::Leftovers>() = {};
  connection.outstanding = {};
  if (!callBrenta(&Brenta::BRNNegotiatePDUSize, adapter, line, 0)) {
    return kNotNegotiated;
  }
  if (isSerial(connection) && !callBrenta(&Brenta::BRNConnectLine, adapter, line)) {
    return kNotConnected;
  }
  return Brenta_PDUFestlegen(connection, error) == 0 ? 0 : kSetupFailed;
}

int Brenta_KommunikationAbschliessen(TMPI_V2Class& connection) {
  releaseAdapter(connection.state<BrentaState>());
  connection.EinleitungErfolgt = false;
  closeServerUnlessNeeded();
  return 0;
}

std::optional<BRN_TAG_PLCLIST> readPlcList(TMPI_V2Class& connection) {
  const Brenta::Handle adapter = connection.state<BrentaState>().BrentaAdapterHandle;
  BRN_TAG_PLCLIST list{};
  return adapter != 0 && callBrenta(&Brenta::BRNGetPlcList, adapter, &list) ? std::optional{list} : std::nullopt;
}

int Brenta_ErreichbareTeilnehmer(TMPI_V2Class& connection, ByteWriter& stations) {
  std::optional<BRN_TAG_PLCLIST> list = readPlcList(connection);
  if (!list) {
    // A new adapter needs a while to get to know its bus.
    U_MyDelay(2000);
    list = readPlcList(connection);
  }
  return list && stations.bytes(list->stations).ok() ? 0 : kNoStationList;
}

int Brenta_GetDirektAngeschlosseneCPU(TMPI_V2Class& connection, std::uint8_t& address) {
  const std::optional<BRN_TAG_PLCLIST> list = readPlcList(connection);
  if (!list) {
    return kNoStationList;
  }
  address = list->directlyConnected;
  return 0;
}

void addLine(Services& services) {
  services.EinleitungsSequenz = Brenta_EinleitungsSequenz;
  services.KommunikationZumAGAufbauen = Brenta_KommunikationZumAGAufbauen;
  services.AktionszaehlerRuecksetzen = dialog::resetCountersOnly;
  services.KommunikationAbschliessen = services.releaseHandles = Brenta_KommunikationAbschliessen;
  services.ErreichbareTeilnehmer = Brenta_ErreichbareTeilnehmer;
}

}  // namespace

void addConnect(Services& services) {
  addLine(services);
  services.traceLine = [](const TMPI_V2Class& connection) {
    return "Brenta RS232 COM: " + std::to_string(connection.ComNummer) +
           "  AG: " + std::to_string(connection.AGAdresse) +
           "  PG: " + std::to_string(connection.EigeneStationsadresse) + "\n\n";
  };
  services.MPISchnittstelleSchliessen = [](TMPI_V2Class& connection) {
    return disconnectLine(connection.state<BrentaState>()) ? 0 : kNotDisconnected;
  };
  services.GetDirektAngeschlosseneCPU = Brenta_GetDirektAngeschlosseneCPU;
}

Services brentaRfc1006Services() {
  Services services{};
  addLine(services);
  return services;
}

}  // namespace tq4::brenta
