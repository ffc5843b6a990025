// The life of an MPI connection through the PC adapter or the USB cable, and what the adapter knows of its bus.
#include "support/hex_literal.h"
#include "transport/dialog/commands.h"
#include "transport/serial/link.h"
#include "transport/serial/ports.h"
#include "transport/serial/serial.h"
#include "transport/serial/telegrams.h"

namespace tq4::serial {
namespace {

using dialog::Outcome;

// Every step here counts its failures from -1.
int codeOf(Outcome outcome) { return dialog::StepCode::from(-1).of(outcome); }

// Grants and takes an announced frame without clearing the line after a failure.
int takeFrame(Line& line, Telegram& answer) {
  line.RS232_ZeichenSchreiben(DLE);
  switch (line.readFrame(answer)) {
    case FrameReceiver::State::Complete: return 0;
    case FrameReceiver::State::BadCheckByte: return -6;
    default: return -5;
  }
}

int RS232_AktionszaehlerRuecksetzen(TMPI_V2Class& connection, CpuLocation location, ErrorWord& error) {
  constexpr std::size_t kPlcAddress = 15;

  error = 0;
  // Over a session that stays up, the adapter may still hold what the CPU sent for earlier jobs.
  AdapterLink link{connection};
  Line& line = link.line();
  if (const Outcome sent = link.sendPassingOverHeld(connectRequest(connection, location)); !sent.done()) {
    return codeOf(sent);
  }
  Telegram answer;
  if (const int result = line.expect(STX) ? takeFrame(line, answer) : -4; result != 0) {
    return result;
  }

  ByteReader in{answer.written()};
  if (in.u8At(kCommand) == mpi::kDisconnect) {
    error = errors::kConnectRefused;
  } else if (in.u8At(kPlcAddress) == connection.AGAdresse && in.ok()) {
    connection.Adresspaar = {in.u8At(kAddressPair), in.u8At(kAddressPair + 1)};
    S7_AktionszaehlerRuecksetzen(connection);
    // A new connection on the bus, under the address pair just given, owes nothing.
    forgetLateAnswers(connection);
    connection.outstanding = {};
  } else {
    return -7;
  }
  line.RS232_ZeichenSchreiben(DLE);
  return 0;
}

int RS232_Unbekannt1(TMPI_V2Class& connection) {
  Line line{connection};
  Telegram answer;
  if (const Outcome asked = line.ask(goAhead(connection), answer, Addressee::ThisConnection); !asked.done()) {
    return codeOf(asked);
  }
  line.RS232_ZeichenSchreiben(DLE);
  return answer.size() <= kCommand || commandOf(answer.written()) == mpi::kDisconnect ? -6 : 0;
}

int RS232_PDUFestlegen(TMPI_V2Class& connection, ErrorWord& error) {
  AdapterLink link{connection};
  return dialog::setUpCommunication(link, mpi::kParallelJobs, kFunctionSteps, error);
}

int RS232_KommunikationZumAGAufbauen(TMPI_V2Class& connection, CpuLocation location, ErrorWord& error) {
  const auto leaveBus = [](TMPI_V2Class& leaving) { leaving.KommunikationAbschliessen(); };
  return mpi::connect(connection, location,
                      {RS232_AktionszaehlerRuecksetzen, RS232_Unbekannt1, RS232_PDUFestlegen, leaveBus}, error);
}

int RS232_FehlerBeseitigenMitKomuAufbau(TMPI_V2Class& connection, ErrorWord& error) {
  RS232_AnstehendesTelegrammAbholen(connection);
  const int result = connection.reintroduce(error);
  return result == 0 && error == 0 ? connection.reconnect(error) : result;
}

int RS232_MPISchnittstelleSchliessen(TMPI_V2Class& connection) {
  constexpr int kAnswerFrameSize = 6;

  connection.EinleitungErfolgt = false;
  Line line{connection};
  if (const Outcome sent = line.send(mpi::kLeaveBus); !sent.done()) {
    return codeOf(sent);
  }
  if (!line.expect(STX)) {
    return -4;
  }
  line.RS232_ZeichenSchreiben(DLE);
  for (int i = 0; i < kAnswerFrameSize; ++i) {
    if (!line.RS232_ZeichenLesen()) {
      return -5;
    }
  }
  line.RS232_ZeichenSchreiben(DLE);
  return 0;
}

int RS232_KommunikationAbschliessen(TMPI_V2Class& connection, bool leaveBus) {
  connection.EinleitungErfolgt = false;
  Line line{connection};
  Telegram answer;
  const Outcome asked = line.ask(shortCommand(connection, mpi::kDisconnect), answer, Addressee::Anyone);
  // A connection that is gone already gets no answer.
  if (!asked.done() && asked.stage != Line::NotAnnounced) {
    return codeOf(asked);
  }
  const bool lastByteWritten = !asked.done() || line.RS232_ZeichenSchreiben(DLE);
  if (leaveBus) {
    return RS232_MPISchnittstelleSchliessen(connection);
  }
  return lastByteWritten ? 0 : 1;
}

// The list ends with DLE ETX, by which its evaluators find the end. DLE is also the mark of an absent station.
int RS232_ErreichbareTeilnehmer(TMPI_V2Class& connection, ByteWriter& list) {
  list.clear();
  Line line{connection};
  if (const Outcome sent = line.send(mpi::kListStations); !sent.done()) {
    return codeOf(sent);
  }
  // Asking the whole bus can take longer than one time-out.
  const std::uint8_t first = line.RS232_ZeichenLesen().value_or(0);
  if (first != 0 ? first != STX : !line.expect(STX)) {
    return -4;
  }
  Telegram answer;
  if (const int result = takeFrame(line, answer); result != 0) {
    return result;
  }
  line.RS232_ZeichenSchreiben(DLE);

  const Bytes stations = answer.written();
  list.bytes(stations).fill(!stations.empty() && stations.back() == DLE ? 0 : 1, DLE).u8(ETX);
  return list.ok() ? 0 : -5;
}

int RS232_GetDirektAngeschlosseneCPU(TMPI_V2Class& connection, std::uint8_t& address) {
  constexpr std::size_t kShortestAnswer = 7;

  Line line{connection};
  Telegram answer;
  if (const Outcome asked = line.ask(mpi::kNameDirectCpu, answer, Addressee::Anyone); !asked.done()) {
    return codeOf(asked);
  }
  ByteReader in{answer.written()};
  if (in.size() < kShortestAnswer || in.u16At(0) != ByteReader{mpi::kNameDirectCpu}.u16At(0)) {
    return -6;
  }
  address = in.u8At(mpi::kDirectCpu);
  line.RS232_ZeichenSchreiben(DLE);
  return 0;
}

// The cable does not answer its wake-up.
int USB_EinleitungsSequenz(TMPI_V2Class& connection, std::uint8_t /*highestAddress*/, std::uint8_t /*ownAddress*/,
                           ErrorWord& error) {
  constexpr int kWakeUps = 3;

  error = 0;
  Line line{connection};
  for (int i = 0; i < kWakeUps; ++i) {
    if (!line.RS232_TelegrammSenden(hex("7E FC 9B CD 7E"))) {
      return -2;
    }
  }
  return 0;
}

}  // namespace

void addConnect(Services& services) {
  services.traceLine = [](const TMPI_V2Class& connection) {
    return "RS232  COM: " + std::to_string(connection.ComNummer) + "  AG: " + std::to_string(connection.AGAdresse) +
           "  PG: " + std::to_string(connection.EigeneStationsadresse) + "\n\n";
  };
  services.EinleitungsSequenz = [](TMPI_V2Class& connection, std::uint8_t highest, std::uint8_t own, ErrorWord& error) {
    error = 0;
    return RS232_ComBereitsEingeleitet(connection) ? 0 : RS232_EinleitungsSequenz(connection, highest, own, error);
  };
  services.KommunikationZumAGAufbauen = RS232_KommunikationZumAGAufbauen;
  services.AktionszaehlerRuecksetzen = RS232_AktionszaehlerRuecksetzen;
  services.Unbekannt1 = RS232_Unbekannt1;
  services.PDUFestlegen = RS232_PDUFestlegen;
  services.FehlerBeseitigenMitKomuAufbau = RS232_FehlerBeseitigenMitKomuAufbau;
  services.KommunikationAbschliessen = [](TMPI_V2Class& connection) {
    return RS232_KommunikationAbschliessen(connection, !RS232_ComBereitsEingeleitet(connection));
  };
  services.MPISchnittstelleSchliessen = RS232_MPISchnittstelleSchliessen;
  services.ErreichbareTeilnehmer = RS232_ErreichbareTeilnehmer;
  services.GetDirektAngeschlosseneCPU = RS232_GetDirektAngeschlosseneCPU;
}

Services usbCableServices() {
  return {
      .EinleitungsSequenz = USB_EinleitungsSequenz,
      .AktionszaehlerRuecksetzen =
          [](TMPI_V2Class& connection, CpuLocation /*location*/, ErrorWord& error) {
            return RS232_AktionszaehlerRuecksetzen(connection, {}, error);
          },
      .Unbekannt1 = RS232_Unbekannt1,
      .PDUFestlegen = RS232_PDUFestlegen,
      .KommunikationAbschliessen =
          [](TMPI_V2Class& connection) { return RS232_KommunikationAbschliessen(connection, true); },
      .MPISchnittstelleSchliessen = RS232_MPISchnittstelleSchliessen,
  };
}

}  // namespace tq4::serial
