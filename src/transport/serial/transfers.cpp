// Uploads and downloads over the PC adapter.
#include <utility>

#include "pdu/mpi_parameters.h"
#include "pdu/station_list.h"
#include "support/utility.h"
#include "transport/dialog/download.h"
#include "transport/dialog/upload.h"
#include "transport/serial/link.h"
#include "transport/serial/reconnect.h"
#include "transport/serial/serial.h"

namespace tq4::serial {
namespace {

using dialog::StepCode;

constexpr dialog::UploadSteps kUpload{
    .start = kJobSteps,
    .firstSend = StepCode::from(-13),
    .firstReceive = {-19, -20},
    .parts = -20,
    .lastConfirm = StepCode::from(-21),
    .end = {.send = StepCode::from(-24), .receive = {-30, -31}, .header = -32, .confirm = kJobSteps.confirm}};

constexpr dialog::DownloadSteps downloadSteps(int furtherJobName) {
  return {
      .request = kJobSteps,
      .first = {.receive = {-13, -14},
                .notNextPart = -14,
                .name = -15,
                .confirm = StepCode::from(-16),
                .part = StepCode::from(-19)},
      .further = {.receive = {-25, -26},
                  .notNextPart = -27,
                  .name = furtherJobName,
                  .confirm = StepCode::from(-29),
                  .part = {-32, -20, -21, -22, -23, -24}},
      .notEnded = -27,
      .ended = StepCode::from(-32),
      .insert = {.send = StepCode::from(-38), .receive = {-44, -45}, .function = -46, .confirm = StepCode::from(-47)},
      .awaitsRefusedInsert = true};
}

constexpr dialog::DownloadSteps kBlock = downloadSteps(-28);
constexpr dialog::DownloadSteps kProgram = downloadSteps(-15);

void awaitCpuAtNewAddress(TMPI_V2Class& connection) {
  constexpr int kMostPolls = 100;

  for (int polls = 0; polls < kMostPolls; ++polls) {
    ByteBuffer<pdu::kAdapterStationListLimit> list;
    if (connection.ErreichbareTeilnehmer(list) == 0 &&
        pdu::RS232_TeilnehmerErreichbar(list.written(), connection.AGAdresse) == pdu::Station::Reachable) {
      return;
    }
  }
}

// A CPU that takes other bus parameters from its new SDB 0 drops the connection, and says so with a telegram.
int followCpu(TMPI_V2Class& connection, Bytes sdb0, ErrorWord& error) {
  Line line{connection};
  if (!line.expect(STX)) {
    return 0;
  }
  Telegram farewell;
  if (!line.receive(farewell, Addressee::Anyone)) {
    return -50;
  }
  line.RS232_ZeichenSchreiben(DLE);
  if (connection.KommunikationAbschliessen() != 0) {
    return -51;
  }
  const std::optional<pdu::MpiParameters> bus = pdu::S7_MPIParameterAusSDBLesen(sdb0);
  if (!bus) {
    return 0;
  }
  connection.HoechsteStationsadresse = bus->highestAddress;
  connection.AGAdresse = bus->plcAddress;

  U_MyDelay(1000);
  int introduced = connection.reintroduce(error);
  if (error != 0) {
    connection.KommunikationAbschliessen();
    introduced = connection.reintroduce(error);
  }
  if (introduced != 0 || error != 0) {
    return error != 0 ? 0 : kReconnectAfterTransfer.introduction;
  }
  awaitCpuAtNewAddress(connection);
  return introduceAndConnect(connection, kReconnectAfterTransfer, error);
}

// The start of an upload counts as soon as its final acknowledge is written, whether or not the adapter's DLE comes;
// its end counts only once the DLE has come.
class UploadLink final : public AdapterLink {
 public:
  using AdapterLink::AdapterLink;

  dialog::Outcome confirm() override {
    const dialog::Outcome outcome = AdapterLink::confirm();
    if (!std::exchange(started_, true)) {
      countIfAcknowledged(kJobSteps.confirm.of(outcome));
    }
    return outcome;
  }

 private:
  bool started_ = false;
};

int RS232_BausteinEmpfangen(TMPI_V2Class& connection, pdu::BlockId block, ByteWriter& buffer, ErrorWord& error) {
  UploadLink link{connection};
  return dialog::uploadBlock(link, block, kUpload, buffer, error);
}

int RS232_BausteinInAGUebertragen(TMPI_V2Class& connection, const BlockDownload& block, ErrorWord& error) {
  AdapterLink link{connection};
  const int result = link.countIfAcknowledged(dialog::downloadBlock(link, block, kBlock, error));
  return result == 0 && error == 0 && pdu::isSdb0(block.block) ? followCpu(connection, block.image, error) : result;
}

int RS232_BausteineInEEPROMSenden(TMPI_V2Class& connection, Bytes image, ErrorWord& error) {
  AdapterLink link{connection};
  const int result = link.countIfAcknowledged(dialog::downloadProgram(link, image, kProgram, {}, error));
  return result == 0 && error == 0 ? rebuildConnection(connection, LastRead::Reported, error) : result;
}

int RS232_SDB32769Empfangen(TMPI_V2Class& connection, pdu::BlockId block, ByteSink& sink, ErrorWord& error) {
  UploadLink link{connection};
  return dialog::uploadStream(link, block, kUpload, sink, error);
}

int RS232_DateiInEEPROMSenden(TMPI_V2Class& connection, ByteSource& image, ErrorWord& error) {
  constexpr dialog::Pace kPace{.answer = dialog::kCardTries, .furtherJobs = dialog::kCardTries};

  AdapterLink link{connection};
  const int result = link.countIfAcknowledged(dialog::downloadArchiveProgram(link, image, kProgram, kPace, error));
  // The archive is stored by now, whatever the CPU says to the last read.
  return result == 0 && error == 0 ? rebuildConnection(connection, LastRead::Ignored, error) : result;
}

int RS232_ProjektInMMCSenden(TMPI_V2Class& connection, const ArchiveBlock& archive, const BlockDownload& descriptor,
                             ErrorWord& error) {
  AdapterLink link{connection};
  const int result = link.countIfAcknowledged(
      dialog::downloadArchiveBlock(link, archive, kBlock, {.furtherJobs = dialog::kCardTries}, error));
  return result == 0 && error == 0 ? connection.BausteinInAGUebertragen(descriptor, error) : result;
}

}  // namespace

void addTransfers(Services& services) {
  services.BausteinEmpfangen = services.BausteinEmpfangen_Long = RS232_BausteinEmpfangen;
  services.BausteinInAGUebertragen = services.BausteinInAGUebertragen_Long = RS232_BausteinInAGUebertragen;
  services.BausteineInEEPROMSenden = RS232_BausteineInEEPROMSenden;
  services.SDB32769Empfangen = RS232_SDB32769Empfangen;
  services.DateiInEEPROMSenden = RS232_DateiInEEPROMSenden;
  services.ProjektInMMCSenden = RS232_ProjektInMMCSenden;
}

}  // namespace tq4::serial
