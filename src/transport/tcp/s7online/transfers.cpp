// Uploads and downloads over S7ONLINE.
#include "transport/dialog/transfer_codes.h"
#include "transport/tcp/s7online/link.h"

namespace tq4::s7online {
namespace {

constexpr dialog::TransferCodes kCodes = dialog::countingFromTwo();

int S7Online_BausteinEmpfangen(TMPI_V2Class& connection, pdu::BlockId block, ByteWriter& buffer, ErrorWord& error) {
  S7OnlineLink link{connection};
  return dialog::uploadBlock(link, block, kCodes.upload, buffer, error);
}

int S7Online_BausteinInAGUebertragen(TMPI_V2Class& connection, const BlockDownload& block, ErrorWord& error) {
  S7OnlineLink link{connection};
  return dialog::downloadBlock(link, block, kCodes.block, error);
}

int S7Online_BausteineInEEPROMSenden(TMPI_V2Class& connection, Bytes image, ErrorWord& error) {
  S7OnlineLink link{connection};
  return dialog::downloadProgram(link, image, kCodes.program, {}, error);
}

int S7Online_SDB32769Empfangen(TMPI_V2Class& connection, pdu::BlockId block, ByteSink& sink, ErrorWord& error) {
  S7OnlineLink link{connection};
  return dialog::uploadStream(link, block, kCodes.upload, sink, error);
}

int S7Online_ProjektInMMCSenden(TMPI_V2Class& connection, const ArchiveBlock& archive, const BlockDownload& descriptor,
                                ErrorWord& error) {
  S7OnlineLink link{connection};
  const int result =
      dialog::downloadArchiveBlock(link, archive, kCodes.block, {.furtherJobs = dialog::kCardPause}, error);
  return result == 0 && error == 0 ? dialog::downloadBlock(link, descriptor, kCodes.block, error) : result;
}

}  // namespace

void addTransfers(Services& services) {
  services.BausteinEmpfangen = services.BausteinEmpfangen_Long = S7Online_BausteinEmpfangen;
  services.BausteinInAGUebertragen = services.BausteinInAGUebertragen_Long = S7Online_BausteinInAGUebertragen;
  services.BausteineInEEPROMSenden = S7Online_BausteineInEEPROMSenden;
  services.SDB32769Empfangen = S7Online_SDB32769Empfangen;
  services.ProjektInMMCSenden = S7Online_ProjektInMMCSenden;
}

}  // namespace tq4::s7online
