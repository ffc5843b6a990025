// Putting a NetLink PRO on its bus and connecting to a CPU through it, and the way back.
#include "support/hex_literal.h"
#include "support/utility.h"
#include "transport/dialog/commands.h"
#include "transport/dialog/life_cycle.h"
#include "transport/gateway/bus.h"
#include "transport/gateway/bus_parameters.h"
#include "transport/gateway/netlink_pro/link.h"
#include "transport/gateway/netlink_pro/netlink_pro.h"

namespace tq4::netlink_pro {
namespace {

constexpr int kNotSent = -2;
constexpr int kUnanswered = -5;

constexpr ErrorWord kBaudRateNotDetected = 614;
constexpr mpi::Complaint kOwnComplaints[]{{"031C", mpi::kBusDisturbed}, {"031E", kBaudRateNotDetected}};

constexpr auto kMpiIntroduction = hex("01 03 02 86 00 9F 01 14 00 90 01 0C 00 00 05 02 FF FF 02 01 01 00 81");
constexpr auto kDpIntroduction =
    hex("01 03 02 86 00 2C 01 0B 00 96 00 01 00 00 0A 04 00 3F 01 01 01 00 83 00 00 01 00 01 00 0B 00 96 00 00 00");

void writeIntroduction(const TMPI_V2Class& connection, ByteWriter& command) {
  constexpr std::size_t kTimes = 3;
  constexpr std::size_t kAddresses = 16;
  constexpr std::size_t kRetryLimit = 18;
  constexpr std::size_t kMode = 22;
  constexpr std::size_t kDpTimes = 27;
  constexpr std::uint8_t kFixedMpi = 0x80;
  constexpr std::uint8_t kFixedDp = 0x82;

  const NETLINKPRO_BUS_PARAM_STRUCT& bus = connection.NetLinkProBusParameter;
  const bool dp = bus.Busprofil == kDpProfile;
  command.bytes(dp ? Bytes{kDpIntroduction} : Bytes{kMpiIntroduction});
  command.bytesAt(kAddresses, {connection.EigeneStationsadresse, connection.HoechsteStationsadresse});
  if (!connection.AutomatischeBaudratenErkennungAus) {
    return;
  }
  // The gateway's numbers are little-endian, and it counts the rotation time in units of 256 bit times.
  command.bytesAt(kTimes, {highByte(bus.Ttr), lowByte(bus.Ttr >> 16), lowByte(bus.TSlot), highByte(bus.TSlot),
                           lowByte(bus.Min_Tsdr), highByte(bus.Min_Tsdr), lowByte(bus.Max_Tsdr), highByte(bus.Max_Tsdr),
                           bus.TSet, 0, bus.Tqui, bus.Gap, bus.Baudrate});
  command.u8At(kRetryLimit, bus.RetryLimit).u8At(kMode, dp ? kFixedDp : kFixedMpi);
  if (dp) {
    command.bytesAt(kDpTimes, {bus.TSet, 0, lowByte(bus.Min_Tsdr), highByte(bus.Min_Tsdr), lowByte(bus.Max_Tsdr),
                               highByte(bus.Max_Tsdr)});
  }
}

// 0 with the gateway's answer, kNotSent or kUnanswered.
int ask(TMPI_V2Class& connection, Channel channel, Bytes request, Bytes& answer) {
  NetLinkProState& state = connection.state<NetLinkProState>();
  if (state.overdue) {
    const platform::Deadline giveUp = netLinkProDeadline(connection);
    while (NetLinkPro_TCPEmpfangen(connection, platform::Deadline{std::chrono::microseconds::zero()}).outcome.done() &&
           !giveUp.expired()) {
    }
  }
  if (!NetLinkPro_TelegrammSenden(connection, channel, request)) {
    return kNotSent;
  }
  const Frame frame = NetLinkPro_TelegrammEmpfangen(connection, channel);
  state.overdue = !frame.outcome.done();
  answer = frame.bytes;
  return frame.outcome.done() ? 0 : kUnanswered;
}

int introduceOnce(TMPI_V2Class& connection, ErrorWord& error) {
  ByteBuffer<kDpIntroduction.size()> command;
  writeIntroduction(connection, command);
  Bytes answer;
  const int result = ask(connection, Channel::Gateway, command.written(), answer);
  error = mpi::verdictOnIntroduction(answer, kOwnComplaints);
  return result;
}

int NetLinkPro_EinleitungsSequenz(TMPI_V2Class& connection, std::uint8_t highestAddress, std::uint8_t ownAddress,
                                  ErrorWord& error) {
  constexpr int kUnknownProfile = -1000;
  constexpr std::uint32_t kRetryPauseMs = 200;

  error = 0;
  connection.HoechsteStationsadresse = highestAddress;
  connection.EigeneStationsadresse = ownAddress;
  if (connection.NetLinkProBusParameter.Busprofil > kDpProfile) {
    return kUnknownProfile;
  }
  const int result = introduceOnce(connection, error);
  if (error != errors::kUnknownIntroductionError) {
    return result;
  }
  U_MyDelay(kRetryPauseMs);
  return introduceOnce(connection, error);
}

int NetLinkPro_AktionszaehlerRuecksetzen(TMPI_V2Class& connection, CpuLocation location, ErrorWord& error) {
  constexpr std::uint8_t kConnectMark = 0x0D;

  error = 0;
  ByteBuffer<kTelegramHeadSize + bus::kLongestConnectRequest> request;
  request.bytes({kConnectMark, 0, connection.Verbindungsreferenz});
  bus::writeConnectRequest(connection, location, request);
  Bytes answer;
  if (ask(connection, Channel::Connection, request.written(), answer) == kNotSent) {
    return kNotSent;
  }
  if (answer.size() <= kTelegramHeadSize) {
    return -3;
  }
  if (answer[kTelegramHeadSize] == mpi::kDisconnect) {
    error = errors::kConnectRefused;
    return 0;
  }
  connection.Adresspaar = {answer[1], answer[2]};
  S7_AktionszaehlerRuecksetzen(connection);
  // The CPU has opened a new MPI connection, and sends nothing more for the old one.
  connection.outstanding = {};
  return 0;
}

int NetLinkPro_Unbekannt1(TMPI_V2Class& connection) {
  ByteBuffer<kTelegramHeadSize + 2> request;
  NetLinkPro_AdressenEintragen(connection, std::array{mpi::kConnectConfirm, connection.AGAdresse}, request);
  Bytes answer;
  if (const int result = ask(connection, Channel::Connection, request.written(), answer); result != 0) {
    return result;
  }
  return answer.size() > kTelegramHeadSize && answer[kTelegramHeadSize] != mpi::kDisconnect ? 0 : -6;
}

int NetLinkPro_PDUFestlegen(TMPI_V2Class& connection, ErrorWord& error) {
  NetLinkProLink link{connection};
  return dialog::setUpCommunication(link, mpi::kParallelJobs,
                                    {.send = -2, .receive = -8, .header = -9, .function = -10}, error);
}

void leaveBus(TMPI_V2Class& connection) {
  NetLinkPro_KommunikationAbschliessen(connection);
  connection.EinleitungErfolgt = false;
}

int NetLinkPro_KommunikationZumAGAufbauen(TMPI_V2Class& connection, CpuLocation location, ErrorWord& error) {
  // The gateway ends its connection to the CPU, if it had one, and opens a new one, which owes nothing.
  connection.outstanding = {};
  const int result = mpi::connect(
      connection, location,
      {NetLinkPro_AktionszaehlerRuecksetzen, NetLinkPro_Unbekannt1, NetLinkPro_PDUFestlegen, leaveBus}, error);
  if (result == 0 && error == 0) {
    connection.state<NetLinkProState>().NetLinkProVerbunden = true;
  }
  return result;
}

int NetLinkPro_ErreichbareTeilnehmer(TMPI_V2Class& connection, ByteWriter& list) {
  Bytes answer;
  const int result = ask(connection, Channel::Gateway, mpi::kListStations, answer);
  list.clear();
  list.bytes(answer);
  return result;
}

void NetLinkPro_MPISchnittstelleSchliessen(TMPI_V2Class& connection) {
  Bytes ignored;
  ask(connection, Channel::Gateway, mpi::kLeaveBus, ignored);
}

int disconnectAndClose(TMPI_V2Class& connection) {
  connection.EinleitungErfolgt = false;
  const int result = NetLinkPro_KommunikationAbschliessen(connection);
  NetLinkPro_VerbindungAbbauen(connection);
  return result;
}

}  // namespace

int NetLinkPro_KommunikationAbschliessen(TMPI_V2Class& connection) {
  int result = 0;
  if (std::exchange(connection.state<NetLinkProState>().NetLinkProVerbunden, false)) {
    ByteBuffer<kTelegramHeadSize + 1> request;
    NetLinkPro_AdressenEintragen(connection, {&mpi::kDisconnect, 1}, request);
    if (!NetLinkPro_TelegrammSenden(connection, Channel::Connection, request.written())) {
      return kNotSent;
    }
    result = NetLinkPro_TelegrammEmpfangen(connection, Channel::Connection).result();
  }
  NetLinkPro_MPISchnittstelleSchliessen(connection);
  return result;
}

void addConnect(Services& services) {
  services.traceLine = [](const TMPI_V2Class& connection) {
    return "NetLinkPro  IP: " + connection.IPAdresseNetLinkPro + "  AG: " + std::to_string(connection.AGAdresse) +
           "\n\n";
  };
  services.EinleitungsSequenz = NetLinkPro_EinleitungsSequenz;
  services.KommunikationZumAGAufbauen = NetLinkPro_KommunikationZumAGAufbauen;
  services.AktionszaehlerRuecksetzen = NetLinkPro_AktionszaehlerRuecksetzen;
  services.Unbekannt1 = NetLinkPro_Unbekannt1;
  services.PDUFestlegen = NetLinkPro_PDUFestlegen;
  services.KommunikationAbschliessen = disconnectAndClose;
  // The disconnect does that.
  services.MPISchnittstelleSchliessen = [](TMPI_V2Class& /*connection*/) { return 0; };
  services.ErreichbareTeilnehmer = NetLinkPro_ErreichbareTeilnehmer;
  services.GetDirektAngeschlosseneCPU = dialog::noDirectCpu;
}

}  // namespace tq4::netlink_pro
