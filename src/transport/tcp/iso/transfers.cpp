// Uploads and downloads over ISO-on-TCP.
#include "transport/dialog/transfer_codes.h"
#include "transport/tcp/iso/iso.h"
#include "transport/tcp/iso/link.h"

namespace tq4::iso {
namespace {

constexpr dialog::TransferCodes kCodes = dialog::countingFromOne();

int RFC1006_BausteinEmpfangen(TMPI_V2Class& connection, pdu::BlockId block, ByteWriter& buffer, ErrorWord& error) {
  IsoLink link{connection};
  return dialog::uploadBlock(link, block, kCodes.upload, buffer, error);
}

int RFC1006_BausteinInAGUebertragen(TMPI_V2Class& connection, const BlockDownload& block, ErrorWord& error) {
  IsoLink link{connection};
  return dialog::downloadBlock(link, block, kCodes.block, error);
}

int RFC1006_BausteineInEEPROMSenden(TMPI_V2Class& connection, Bytes image, ErrorWord& error) {
  IsoLink link{connection};
  return dialog::downloadProgram(link, image, kCodes.program, {}, error);
}

// An archive takes thousands of answers; one empty frame that cannot be sent at once is not to end it.
class InsistentLink : public IsoLink {
 public:
  using IsoLink::IsoLink;

  dialog::Outcome confirm() override {
    const dialog::Outcome first = IsoLink::confirm();
    return first.done() ? first : IsoLink::confirm();
  }
};

int RFC1006_SDB32769Empfangen(TMPI_V2Class& connection, pdu::BlockId block, ByteSink& sink, ErrorWord& error) {
  InsistentLink link{connection};
  return dialog::uploadStream(link, block, kCodes.upload, sink, error);
}

int RFC1006_DateiInEEPROMSenden(TMPI_V2Class& connection, ByteSource& image, ErrorWord& error) {
  IsoLink link{connection};
  return dialog::downloadArchiveProgram(link, image, kCodes.program,
                                        {.answer = dialog::kCardPause, .furtherJobs = dialog::kCardTries}, error);
}

int RFC1006_ProjektInMMCSenden(TMPI_V2Class& connection, const ArchiveBlock& archive, const BlockDownload& descriptor,
                               ErrorWord& error) {
  IsoLink link{connection};
  const int result =
      dialog::downloadArchiveBlock(link, archive, kCodes.block, {.furtherJobs = dialog::kCardTries}, error);
  return result == 0 && error == 0 ? connection.BausteinInAGUebertragen(descriptor, error) : result;
}

}  // namespace

void addTransfers(Services& services) {
  services.BausteinEmpfangen = services.BausteinEmpfangen_Long = RFC1006_BausteinEmpfangen;
  services.BausteinInAGUebertragen = services.BausteinInAGUebertragen_Long = RFC1006_BausteinInAGUebertragen;
  services.BausteineInEEPROMSenden = RFC1006_BausteineInEEPROMSenden;
  services.SDB32769Empfangen = RFC1006_SDB32769Empfangen;
  services.DateiInEEPROMSenden = RFC1006_DateiInEEPROMSenden;
  services.ProjektInMMCSenden = RFC1006_ProjektInMMCSenden;
}

}  // namespace tq4::iso
