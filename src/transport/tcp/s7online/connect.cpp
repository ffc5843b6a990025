// The access point, the connect and the station list: what SIMATIC NET does itself, rather than the PLC.
#include "support/hex_literal.h"
#include "transport/dialog/exchange.h"
#include "transport/dialog/life_cycle.h"
#include "transport/tcp/s7online/binding.h"
#include "transport/tcp/s7online/link.h"

namespace tq4::s7online {
namespace {

using Block = S7OnlineAnforderungsblock;

constexpr std::size_t kConnectDataSize = 126;
constexpr std::size_t kReceiveAreaSize = 480;
constexpr std::uint16_t kOpenRequest = 110;
constexpr std::uint16_t kConnectRequest = 111;

void writeRoute(const MPI_DLL_ROUTING_STRUCT& target, ByteWriter& data) {
  const RoutedStation station = stationOf(target);
  data.u8(CpuLocation{target.ZielBaugruppeRackNr, target.ZielBaugruppeSlotNr}.rackAndSlot());
  data.u8(0).u8(1 + kSubnetIdSize + 1 + station.size);
  writeSubnetId(target, data.u8(kSubnetIdSize));
  data.u8(station.size).bytes(station.address);
}

std::array<std::uint8_t, kConnectDataSize> connectData(const TMPI_V2Class& connection, CpuLocation location) {
  std::array<std::uint8_t, kConnectDataSize> bytes{};
  ByteWriter data{bytes};
  data.u8(location.routed ? 1 : 0).bytes(hex("02 01 00 0C 01 00 00 00")).u8(connection.AGAdresse);
  data.bytes(hex("00 00 00 00 00 01 00 02 01"));
  if (location.routed) {
    writeRoute(connection.RoutingZiel, data);
  } else {
    data.u8(location.rackAndSlot());
  }
  return bytes;
}

// Not examined: when it fails, so does the connect request.
void openChannel(S7OnlineLink& link, S7OnlineState& state) {
  Block& request = state.S7OnlineSendeblock;
  Block& answer = state.S7OnlineEmpfangsblock;
  request.clearHeader();
  answer.clearHeader();
  request.request(Block::kTransport).set(Block::RequestNumber, kOpenRequest).set(Block::Operation, Block::kOpen);
  if (link.S7Online_AnforderungsblockSenden(request) == 0) {
    link.S7Online_AnforderungsblockEmpfangen(answer);
  }
  state.S7OnlineVerbindungsreferenz = answer.get(Block::Reference);
  request.continueFrom(answer);
}

// The PDU size that the PLC grants is not taken over.
int S7Online_KommunikationZumAGAufbauen(TMPI_V2Class& connection, CpuLocation location, ErrorWord& error) {
  S7OnlineState& state = connection.state<S7OnlineState>();
  S7OnlineLink link{connection};
  dialog::Exchange exchange{link, error};
  std::size_t answerSize = 0;
  const auto ask = [&](Block& request, int notSent, int notAnswered) {
    if (link.S7Online_AnforderungsblockSenden(request) != 0) {
      return exchange.fail(notSent);
    }
    const S7OnlineLink::Arrival arrival = link.S7Online_AnforderungsblockEmpfangen(state.S7OnlineEmpfangsblock);
    answerSize = arrival.size;
    return (arrival.error == 0 && arrival.size >= Block::kHeaderSize) || exchange.fail(notAnswered);
  };

  openChannel(link, state);
  Block& request = link.transportRequest(Block::kConnect).carry(connectData(connection, location));
  request.set(Block::RequestNumber, kConnectRequest).set(Block::ConnectClass, 2).set(Block::ConnectOption, 0x72);
  if (!ask(request, -1, -2)) {
    return exchange.result();
  }
  // A new connection of the access point owes nothing.
  connection.state<hosted::Leftovers>() = {};
  connection.outstanding = {};
  state.receivesHeld = 0;
  state.earlyCount = 0;

  S7_AktionszaehlerRuecksetzen(connection);
  auto setup = pdu::PDUFestlegen(2, connection.PDUGroesse);
  ByteWriter::patching(setup).u16At(pdu::kReference, connection.PDUReferenz);
  if (!ask(link.transportRequest(Block::kSendData).set(Block::ConnectOption, 0).carry(setup), -3, -4)) {
    return exchange.result();
  }
  link.transportRequest(Block::kReceiveData).set(Block::RequestNumber, 0).set(Block::DataAreaLength, kReceiveAreaSize);
  if (!ask(request, -5, -6)) {
    return exchange.result();
  }
  exchange.advanceAll();

  // The size granted is not taken, but a CPU that refuses the setup leaves no connection to work with. As over the
  // other links, the refusal is the error code; the class in front of it does not count.
  const Bytes answer = ByteReader{state.S7OnlineEmpfangsblock.data()}.bytesAt(0, answerSize - Block::kHeaderSize);
  const bool accepted = answer.size() >= pdu::kAckHeaderSize && pdu::typeOf(answer) == pdu::Type::AckData &&
                        lowByte(pdu::ackError(answer)) == 0;
  return accepted ? 0 : -7;
}

int S7Online_ErreichbareTeilnehmer(TMPI_V2Class& connection, ByteWriter& list) {
  struct Round {
    std::uint16_t requestNumber;
    std::uint16_t dataAreaLength;
    std::uint16_t busService;
  };
  constexpr Round kRounds[] = {{102, 60, 40}, {103, 60, 23}, {104, 60, 40}, {105, 128, 26}};
  constexpr std::size_t kStations = 126;
  const auto isHarmless = [](int error) { return error == 0 || error == 0x9003; };

  S7OnlineLink link{connection};
  Block& request = connection.state<S7OnlineState>().S7OnlineSendeblock;
  // Not the connection's receive block, which has to stay a request for a PDU.
  Block answer;
  S7OnlineLink::Arrival last;
  for (const Round& round : kRounds) {
    request.request(Block::kBus).set(Block::Priority, 1).set(Block::RequestNumber, round.requestNumber);
    request.set(Block::DataAreaLength, round.dataAreaLength).set(Block::BusService, round.busService);
    last = {.error = link.S7Online_AnforderungsblockSenden(request)};
    if (isHarmless(last.error)) {
      last = link.S7Online_AnforderungsblockEmpfangen(answer);
    }
  }
  const bool listed = isHarmless(last.error) && last.size >= Block::kHeaderSize + kStations;
  return listed && list.bytes(answer.data().first(kStations)).ok() ? 0 : -1;
}

int S7Online_KommunikationAbschliessen(TMPI_V2Class& connection) {
  connection.EinleitungErfolgt = false;
  S7Online_ZugangspunktSchliessen(connection);
  return 0;
}

}  // namespace

int S7Online_ZugangspunktOeffnen(TMPI_V2Class& connection, const std::string& name, int& error) {
  if (!s7OnlineLibrary.isLoaded()) {
    error = S7OnlineLink::kUnavailable;
    return kNoAccessPoint;
  }
  S7Online_ZugangspunktSchliessen(connection);
  S7OnlineState& state = connection.state<S7OnlineState>();
  state.S7OnlineZugangspunkt = name;
  state.S7OnlineSendeblock = state.S7OnlineEmpfangsblock = {};
  state.S7OnlineHandle = s7OnlineLibrary.functions().SCP_open(name.c_str());
  error = s7OnlineLibrary.functions().SCP_get_errno();
  return state.S7OnlineHandle;
}

void S7Online_ZugangspunktSchliessen(TMPI_V2Class& connection) {
  S7OnlineState& state = connection.state<S7OnlineState>();
  const int handle = std::exchange(state.S7OnlineHandle, kNoAccessPoint);
  state.receivesHeld = 0;
  state.earlyCount = 0;
  if (handle >= 0 && s7OnlineLibrary.isLoaded()) {
    s7OnlineLibrary.functions().SCP_close(handle);
  }
}

void addConnect(Services& services) {
  services.EinleitungsSequenz = dialog::nothingToIntroduce;
  services.KommunikationZumAGAufbauen = S7Online_KommunikationZumAGAufbauen;
  services.KommunikationAbschliessen = services.releaseHandles = S7Online_KommunikationAbschliessen;
  services.ErreichbareTeilnehmer = S7Online_ErreichbareTeilnehmer;
}

}  // namespace tq4::s7online
