// Uploads and downloads over a NetLink PRO.
#include "transport/dialog/transfer_codes.h"
#include "transport/gateway/netlink_pro/link.h"
#include "transport/gateway/netlink_pro/netlink_pro.h"

namespace tq4::netlink_pro {
namespace {

constexpr dialog::TransferCodes kCodes = dialog::countingFromTwo();

int NetLinkPro_BausteinEmpfangen(TMPI_V2Class& connection, pdu::BlockId block, ByteWriter& buffer, ErrorWord& error) {
  NetLinkProLink link{connection};
  return dialog::uploadBlock(link, block, kCodes.upload, buffer, error);
}

int NetLinkPro_BausteinInAGUebertragen(TMPI_V2Class& connection, const BlockDownload& block, ErrorWord& error) {
  NetLinkProLink link{connection};
  return dialog::downloadBlock(link, block, kCodes.block, error);
}

int NetLinkPro_BausteineInEEPROMSenden(TMPI_V2Class& connection, Bytes image, ErrorWord& error) {
  NetLinkProLink link{connection};
  return dialog::downloadProgram(link, image, kCodes.program, {}, error);
}

int NetLinkPro_SDB32769Empfangen(TMPI_V2Class& connection, pdu::BlockId block, ByteSink& sink, ErrorWord& error) {
  NetLinkProLink link{connection};
  return dialog::uploadStream(link, block, kCodes.upload, sink, error);
}

int NetLinkPro_DateiInEEPROMSenden(TMPI_V2Class& connection, ByteSource& image, ErrorWord& error) {
  NetLinkProLink link{connection};
  return dialog::downloadArchiveProgram(link, image, kCodes.program, {.answer = dialog::kCardPause}, error);
}

// The descriptor is downloaded with the time-outs as they are.
int NetLinkPro_ProjektInMMCSenden(TMPI_V2Class& connection, const ArchiveBlock& archive,
                                  const BlockDownload& descriptor, ErrorWord& error) {
  NetLinkProLink link{connection};
  const int result =
      dialog::downloadArchiveBlock(link, archive, kCodes.block, {.furtherJobs = dialog::kCardPause}, error);
  return result == 0 && error == 0 ? dialog::downloadBlock(link, descriptor, kCodes.block, error) : result;
}

}  // namespace

void addTransfers(Services& services) {
  services.BausteinEmpfangen = services.BausteinEmpfangen_Long = NetLinkPro_BausteinEmpfangen;
  services.BausteinInAGUebertragen = services.BausteinInAGUebertragen_Long = NetLinkPro_BausteinInAGUebertragen;
  services.BausteineInEEPROMSenden = NetLinkPro_BausteineInEEPROMSenden;
  services.SDB32769Empfangen = NetLinkPro_SDB32769Empfangen;
  services.DateiInEEPROMSenden = NetLinkPro_DateiInEEPROMSenden;
  services.ProjektInMMCSenden = NetLinkPro_ProjektInMMCSenden;
}

}  // namespace tq4::netlink_pro
