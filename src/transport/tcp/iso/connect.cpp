#include "support/hex_literal.h"
#include "transport/dialog/commands.h"
#include "transport/dialog/life_cycle.h"
#include "transport/tcp/iso/iso.h"
#include "transport/tcp/iso/link.h"

namespace tq4::iso {
namespace {

constexpr std::size_t kLongestIpText = 30;

// The wire has three bits for the rack.
std::uint8_t rackAndSlot(int rack, int slot) { return lowByte(static_cast<unsigned>(slot) + (rack & 7U) * 32); }

// Calling TSAP 01 00, called TSAP 01 and the rack and slot, TPDUs of 512 bytes.
void RFC1006_VerbindungsanforderungPG(std::uint8_t cpu, ByteWriter& request) {
  request.bytes(hex("03 00 00 16 11 E0 00 00 00 01 00 C1 02 01 00 C2 02 01")).u8(cpu).bytes(hex("C0 01 09"));
}

// An S7-1200 is addressed as by an operator panel, with TPDUs of 1024 bytes.
void RFC1006_VerbindungsanforderungS7_1200(std::uint8_t cpu, ByteWriter& request) {
  request.bytes(hex("03 00 00 16 11 E0 00 00 00 01 00 C1 02 02 00 C2 02 02")).u8(cpu).bytes(hex("C0 01 0A"));
}

// Both TSAPs are 28 bytes long; the called one names the subnet and the station in it.
void RFC1006_VerbindungsanforderungRouting(const MPI_DLL_ROUTING_STRUCT& target, ByteWriter& request) {
  const RoutedStation station = stationOf(target);
  request.bytes(hex("03 00 00 4A 45 E0 00 00 00 01 00"));
  request.bytes(hex("C1 1C 01 00 00 02")).fill(22).bytes(hex("01 00"));
  request.bytes(hex("C2 1C 01 06")).u8(station.size).u8(2);
  writeSubnetId(target, request);
  request.bytes(station.address).fill(12);
  request.u8(1).u8(rackAndSlot(target.ZielBaugruppeRackNr, target.ZielBaugruppeSlotNr));
  request.bytes(hex("C0 01 09"));
}

// Some CPUs put a frame that is too short for a PDU in front of their answer to the setup.
class SetupLink : public IsoLink {
 public:
  using IsoLink::IsoLink;

  dialog::Received receive(dialog::Expect expect, std::chrono::microseconds timeout) override {
    const dialog::Received first = IsoLink::receive(expect, timeout);
    return first.outcome.done() && first.pdu.size() <= pdu::kHeaderSize ? IsoLink::receive(expect, timeout) : first;
  }
};

int RFC1006_PDUFestlegen(TMPI_V2Class& connection, ErrorWord& error) {
  SetupLink link{connection};
  return dialog::setUpCommunication(link, 1, {.send = -1, .receive = -6, .header = -7, .function = -8, .confirm = -9},
                                    error);
}

// The rack and slot are those given when the TCP connection was opened.
int RFC1006_KommunikationZumAGAufbauen(TMPI_V2Class& connection, CpuLocation location, ErrorWord& error) {
  error = 0;
  ByteBuffer<74> request;
  const std::uint8_t cpu = rackAndSlot(connection.RackNummerZRT_RFC1006, connection.SlotNummerZRT_RFC1006);
  if (connection.KommunikationAufS7_1200) {
    RFC1006_VerbindungsanforderungS7_1200(cpu, request);
  } else if (location.routed) {
    RFC1006_VerbindungsanforderungRouting(connection.RoutingZiel, request);
  } else {
    RFC1006_VerbindungsanforderungPG(cpu, request);
  }
  if (!IsoLink{connection}.requestConnection(request.written())) {
    return -1;
  }
  return RFC1006_PDUFestlegen(connection, error) == 0 ? 0 : -2;
}

}  // namespace

int RFC1006_VerbindungAufbauen(TMPI_V2Class& connection, std::string_view ipText, int slot, int rack) {
  IsoState& state = connection.state<IsoState>();
  // A new TCP connection owes nothing.
  state.lateAnswers = {};
  connection.outstanding = {};
  const int result = state.RFC1006Socket.open(
      connection, ipText, connection.PortNummerZRT_RFC1006,
      {.noSocket = 581, .bindFailed = 582, .notNonBlocking = 583, .waitFailed = 584, .noDelayRefused = 585});
  if (result == 0) {
    connection.IPAdresseZRT_RFC1006 = ipText.substr(0, kLongestIpText);
    connection.SlotNummerZRT_RFC1006 = slot;
    connection.RackNummerZRT_RFC1006 = rack;
  }
  return result;
}

int RFC1006_VerbindungAbbauen(TMPI_V2Class& connection) {
  connection.state<IsoState>().RFC1006Socket.close();
  return 0;
}

void addConnect(Services& services) {
  services.traceLine = [](const TMPI_V2Class& connection) {
    return "RFC  IP: " + connection.IPAdresseZRT_RFC1006 + "\n\n";
  };
  services.EinleitungsSequenz = dialog::nothingToIntroduce;
  services.KommunikationZumAGAufbauen = RFC1006_KommunikationZumAGAufbauen;
  services.AktionszaehlerRuecksetzen = dialog::resetCountersOnly;
  services.PDUFestlegen = RFC1006_PDUFestlegen;
  services.KommunikationAbschliessen = [](TMPI_V2Class& connection) {
    connection.EinleitungErfolgt = false;
    return RFC1006_VerbindungAbbauen(connection);
  };
  services.GetDirektAngeschlosseneCPU = dialog::noDirectCpu;
}

}  // namespace tq4::iso
