// The introduction: the PC gives the adapter the parameters of the bus, and the adapter joins it.
#include "platform/keys.h"
#include "support/utility.h"
#include "transport/dialog/exchange.h"
#include "transport/serial/line.h"
#include "transport/serial/serial.h"
#include "transport/serial/telegrams.h"

namespace tq4::serial {
namespace {

using dialog::Outcome;
using dialog::StepCode;

constexpr int kFurtherStxTries = 5;
constexpr int kMostPendingTelegrams = 4;

// The first byte with which the adapter answers an STX; 0 when it does not, or when the user gives up.
std::uint8_t wake(Line& line) {
  for (int tries = 0; tries <= kFurtherStxTries; ++tries) {
    line.RS232_ZeichenSchreiben(STX);
    const std::uint8_t byte = line.RS232_ZeichenLesen().value_or(0);
    if (byte != 0 || platform::abortKeyIsDown()) {
      return byte;
    }
  }
  return 0;
}

// An exchange that broke off may have left more than one with the adapter: the acknowledge of a job, and its answer.
bool isGrantedAfterPendingTelegrams(TMPI_V2Class& connection, Line& line) {
  std::optional<std::uint8_t> answer = STX;
  for (int fetched = 0; answer == STX && fetched < kMostPendingTelegrams; ++fetched) {
    RS232_AnstehendesTelegrammAbholen(connection);
    line.RS232_ZeichenSchreiben(STX);
    answer = line.RS232_ZeichenLesen();
  }
  return answer == DLE;
}

int offerBusParameters(TMPI_V2Class& connection, Line& line, Telegram& answer) {
  const std::uint8_t first = wake(line);
  if (first == 0) {
    return -1;
  }
  if (first != DLE && !isGrantedAfterPendingTelegrams(connection, line)) {
    return -1;
  }
  if (const Outcome sent = line.sendGranted(busParameters(connection)); !sent.done()) {
    return StepCode::from(-1).of(sent);
  }

  // Joining a bus can take longer than one time-out.
  const std::optional<std::uint8_t> announcement = line.RS232_ZeichenLesen();
  if (announcement ? announcement != STX : !line.expect(STX)) {
    return -4;
  }
  if (!line.receive(answer, Addressee::Anyone)) {
    return -5;
  }
  line.RS232_ZeichenSchreiben(DLE);
  return 0;
}

int askAndIgnoreAnswer(Line& line, Bytes telegram, int firstCode) {
  Telegram answer;
  if (const Outcome asked = line.ask(telegram, answer, Addressee::Anyone); !asked.done()) {
    return StepCode::from(firstCode).of(asked);
  }
  line.RS232_ZeichenSchreiben(DLE);
  return 0;
}

// The adapter was still connected for an earlier program: what it answered with was the end of that connection.
int introduceAfresh(TMPI_V2Class& connection, Line& line) {
  if (!line.expect(STX)) {
    return -6;
  }
  if (Telegram answer; !line.receive(answer, Addressee::Anyone)) {
    return -7;
  }
  line.RS232_ZeichenSchreiben(DLE);
  if (const int result = askAndIgnoreAnswer(line, mpi::kNameDirectCpu, -8); result != 0) {
    return result;
  }
  if (connection.KommunikationAbschliessen() != 0) {
    return -13;
  }
  return askAndIgnoreAnswer(line, busParameters(connection), -14);
}

}  // namespace

void RS232_AnstehendesTelegrammAbholen(TMPI_V2Class& connection) {
  Line line{connection};
  line.RS232_PufferLoeschen();
  if (Telegram pending; line.receive(pending, Addressee::ThisConnection)) {
    line.RS232_ZeichenSchreiben(DLE);
  }
}

int RS232_EinleitungsSequenz(TMPI_V2Class& connection, std::uint8_t highestAddress, std::uint8_t ownAddress,
                             ErrorWord& error) {
  error = 0;
  connection.HoechsteStationsadresse = highestAddress;
  connection.EigeneStationsadresse = ownAddress;
  Line line{connection};
  line.RS232_PufferLoeschenNachPause();

  Telegram answer;
  int result = offerBusParameters(connection, line, answer);
  if (result == 0 && mpi::verdictOnIntroduction(answer.written()) == mpi::kBusDisturbed) {
    U_MyDelay(200);
    result = offerBusParameters(connection, line, answer);
  }
  if (result != 0) {
    return result;
  }
  error = mpi::verdictOnIntroduction(answer.written());
  return commandOf(answer.written()) == mpi::kDisconnect ? introduceAfresh(connection, line) : 0;
}

}  // namespace tq4::serial
