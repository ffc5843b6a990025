// The services after which the CPU drops its MPI connection: memory reset, and copying RAM to ROM.
#include "pdu/station_list.h"
#include "support/utility.h"
#include "transport/dialog/commands.h"
#include "transport/dialog/life_cycle.h"
#include "transport/serial/link.h"
#include "transport/serial/ports.h"
#include "transport/serial/reconnect.h"
#include "transport/serial/serial.h"
#include "transport/serial/telegrams.h"

namespace tq4::serial {
namespace {

// On a fast line the final acknowledge would reach the CPU too early in its reset.
class ResetLink : public AdapterLink {
 public:
  using AdapterLink::AdapterLink;

 private:
  void beforeFinalAcknowledge() override {
    if (connection().Baudrate > 38400) {
      U_MyDelay(2000);
    }
  }
};

// The CPU may say that it drops the connection. If it does so as one outside the connection (00 0D), it is
// disconnected in turn, and may answer that.
int acceptDisconnect(TMPI_V2Class& connection) {
  constexpr std::size_t kChannel = 1;
  constexpr std::uint8_t kOutsideConnection = 0x0D;

  Line line{connection};
  if (!line.expect(STX)) {
    return 0;
  }
  Telegram telegram;
  if (!line.receive(telegram, Addressee::Anyone)) {
    return -14;
  }
  if (commandOf(telegram.written()) != mpi::kDisconnect) {
    return -15;
  }
  line.RS232_ZeichenSchreiben(DLE);
  const bool outside = ByteReader{telegram.written()}.u8At(kChannel) == kOutsideConnection;
  if (const auto sent = line.send(shortCommand(connection, outside ? mpi::kDisconnect : mpi::kDisconnected));
      !sent.done()) {
    return dialog::StepCode::from(-16).of(sent);
  }
  if (outside && line.expect(STX)) {
    if (!line.receive(telegram, Addressee::Anyone)) {
      return -101;
    }
    line.RS232_ZeichenSchreiben(DLE);
  }
  return 0;
}

// While the CPU is off the bus, the adapter may be unable to join it.
int rejoinBus(TMPI_V2Class& connection, ErrorWord& error) {
  constexpr int kFurtherTries = 10;

  connection.KommunikationAbschliessen();
  U_MyDelay(2000);
  int result = connection.reintroduce(error);
  if (error != 0) {
    connection.KommunikationAbschliessen();
    U_MyDelay(3000);
  }
  for (int tries = 0; tries < kFurtherTries && result == 0 && error != 0; ++tries) {
    result = connection.reintroduce(error);
  }
  return result != 0 ? -19 : 0;
}

int RS232_AGUrloeschen(TMPI_V2Class& connection, ErrorWord& error) {
  error = 0;
  if (connection.KommunikationAbschliessen() != 0) {
    return -500;
  }
  int result = introduceAndConnect(connection, {-501, -502, -503, -504}, error);
  const auto goesOn = [&] { return result == 0 && error == 0; };
  if (goesOn()) {
    ResetLink link{connection};
    result = dialog::command(link, pdu::AGUrloeschen, kJobSteps, error);
  }
  if (goesOn()) {
    result = acceptDisconnect(connection);
  }
  if (goesOn()) {
    result = rejoinBus(connection, error);
  }
  if (!goesOn()) {
    return result;
  }
  if (!dialog::awaitPlcAfterReset(connection, pdu::RS232_TeilnehmerErreichbar)) {
    return dialog::kNoStationList;
  }
  if (!RS232_ComBereitsEingeleitet(connection)) {
    connection.MPISchnittstelleSchliessen();
  }
  return introduceAndConnect(connection, {-301, -20, -21, -22}, error);
}

// Copying can take two minutes.
class CopyLink : public AdapterLink {
 public:
  using AdapterLink::AdapterLink;

  dialog::Received receive(dialog::Expect expect, std::chrono::microseconds timeout) override {
    constexpr int kFurtherWaits = 50;

    dialog::Received received = AdapterLink::receive(expect, timeout);
    for (int waits = 0; waits < kFurtherWaits && received.outcome.kind == dialog::Outcome::Silent; ++waits) {
      received = AdapterLink::receive(expect, timeout);
    }
    return received;
  }
};

int RS232_RamNachRomUebertragen(TMPI_V2Class& connection, ErrorWord& error) {
  CopyLink link{connection};
  const int result = link.countIfAcknowledged(dialog::copyRamToRom(link, kJobSteps, error));
  return result == 0 && error == 0 ? rebuildConnection(connection, LastRead::Reported, error) : result;
}

}  // namespace

void addResets(Services& services) {
  services.AGUrloeschen = RS232_AGUrloeschen;
  services.RamNachRomUebertragen = RS232_RamNachRomUebertragen;
}

}  // namespace tq4::serial
