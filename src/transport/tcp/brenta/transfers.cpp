// Uploads and downloads over a Brenta serial line.
#include "pdu/mpi_parameters.h"
#include "support/utility.h"
#include "transport/dialog/transfer_codes.h"
#include "transport/tcp/brenta/brenta.h"
#include "transport/tcp/brenta/link.h"

namespace tq4::brenta {
namespace {

using namespace std::chrono_literals;

constexpr dialog::TransferCodes kCodes = dialog::countingFromOne();

// A new SDB 0 may have given the CPU another address.
int followCpu(TMPI_V2Class& connection, Bytes sdb0, ErrorWord& error) {
  const std::optional<pdu::MpiParameters> bus = pdu::S7_MPIParameterAusSDBLesen(sdb0);
  if (!bus) {
    return 0;
  }
  connection.HoechsteStationsadresse = bus->highestAddress;
  if (bus->plcAddress == connection.AGAdresse) {
    return 0;
  }
  if (connection.KommunikationAbschliessen() != 0) {
    return -51;
  }
  U_MyDelay(2000);
  connection.AGAdresse = bus->plcAddress;
  if (connection.reintroduce(error) != 0 || error != 0) {
    return -300;
  }
  return connection.reconnect(error) != 0 && error == 0 ? -301 : 0;
}

int Brenta_BausteinEmpfangen(TMPI_V2Class& connection, pdu::BlockId block, ByteWriter& buffer, ErrorWord& error) {
  BrentaLink link{connection};
  return dialog::uploadBlock(link, block, kCodes.upload, buffer, error);
}

int Brenta_BausteinInAGUebertragen(TMPI_V2Class& connection, const BlockDownload& block, ErrorWord& error) {
  BrentaLink link{connection};
  const int result = dialog::downloadBlock(link, block, kCodes.block, error);
  return result == 0 && error == 0 && pdu::isSdb0(block.block) ? followCpu(connection, block.image, error) : result;
}

int Brenta_BausteineInEEPROMSenden(TMPI_V2Class& connection, Bytes image, ErrorWord& error) {
  BrentaLink link{connection};
  return dialog::downloadProgram(link, image, kCodes.program,
                                 {.answer = {.timeout = 3000ms}, .firstJob = {.timeout = 2000ms}}, error);
}

int Brenta_SDB32769Empfangen(TMPI_V2Class& connection, pdu::BlockId block, ByteSink& sink, ErrorWord& error) {
  BrentaLink link{connection};
  return dialog::uploadStream(link, block, kCodes.upload, sink, error);
}

int Brenta_DateiInEEPROMSenden(TMPI_V2Class& connection, ByteSource& image, ErrorWord& error) {
  BrentaLink link{connection};
  return dialog::downloadArchiveProgram(link, image, kCodes.program,
                                        {.answer = dialog::kCardPause, .furtherJobs = dialog::kCardTries}, error);
}

int Brenta_ProjektInMMCSenden(TMPI_V2Class& connection, const ArchiveBlock& archive, const BlockDownload& descriptor,
                              ErrorWord& error) {
  BrentaLink link{connection};
  const int result =
      dialog::downloadArchiveBlock(link, archive, kCodes.block, {.furtherJobs = dialog::kCardTries}, error);
  return result == 0 && error == 0 ? connection.BausteinInAGUebertragen(descriptor, error) : result;
}

}  // namespace

void addTransfers(Services& services) {
  services.BausteinEmpfangen = Brenta_BausteinEmpfangen;
  services.BausteinInAGUebertragen = Brenta_BausteinInAGUebertragen;
  services.BausteineInEEPROMSenden = Brenta_BausteineInEEPROMSenden;
  services.SDB32769Empfangen = Brenta_SDB32769Empfangen;
  services.DateiInEEPROMSenden = Brenta_DateiInEEPROMSenden;
  services.ProjektInMMCSenden = Brenta_ProjektInMMCSenden;
}

}  // namespace tq4::brenta
