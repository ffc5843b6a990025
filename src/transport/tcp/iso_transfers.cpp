// Uploads and downloads over ISO-on-TCP.
#include "transport/dialog/download.h"
#include "transport/dialog/upload.h"
#include "transport/tcp/iso.h"
#include "transport/tcp/iso_link.h"

namespace tq4 {
namespace {

constexpr dialog::Steps kRequest{.send = -1, .receive = -5, .header = -6, .confirm = -8};

constexpr dialog::UploadSteps kUpload{.start = kRequest,
                                      .firstSend = -10,
                                      .firstReceive = -13,
                                      .parts = -13,
                                      .lastConfirm = -15,
                                      .end = {.send = -17, .receive = -21, .header = -22, .confirm = -24}};

constexpr dialog::DownloadSteps kBlock{
    .request = kRequest,
    .first = {.receive = -10, .notNextPart = -12, .name = -13, .confirm = -14, .part = -20},
    .further = {.receive = -24, .notNextPart = -25, .name = -26, .confirm = -27, .part = -20},
    .notEnded = -25,
    .ended = -30,
    .insert = {.send = -34, .receive = -38, .function = -39, .confirm = -41}};

constexpr dialog::DownloadSteps kProgram{
    .request = kRequest,
    .first = {.receive = -10, .notNextPart = -12, .name = -13, .confirm = -15, .part = -16},
    .further = {.receive = -24, .notNextPart = -26, .name = -27, .confirm = -28, .part = -16},
    .notEnded = -25,
    .ended = -30};

int RFC1006_BausteinEmpfangen(TMPI_V2Class& connection, pdu::BlockId block, ByteWriter& buffer, ErrorWord& error) {
  IsoLink link{connection};
  return dialog::uploadBlock(link, block, kUpload, buffer, error);
}

int RFC1006_BausteinInAGUebertragen(TMPI_V2Class& connection, const BlockDownload& block, ErrorWord& error) {
  IsoLink link{connection};
  return dialog::downloadBlock(link, block, kBlock, error);
}

int RFC1006_BausteineInEEPROMSenden(TMPI_V2Class& connection, Bytes image, ErrorWord& error) {
  IsoLink link{connection};
  return dialog::downloadProgram(link, image, kProgram, {}, error);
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
  return dialog::uploadStream(link, block, kUpload, sink, error);
}

int RFC1006_DateiInEEPROMSenden(TMPI_V2Class& connection, ByteSource& image, ErrorWord& error) {
  IsoLink link{connection};
  return dialog::downloadArchiveProgram(link, image, kProgram,
                                        {.answer = dialog::kCardPause, .furtherJobs = dialog::kCardTries}, error);
}

int RFC1006_ProjektInMMCSenden(TMPI_V2Class& connection, const ArchiveBlock& archive, const BlockDownload& descriptor,
                               ErrorWord& error) {
  IsoLink link{connection};
  const int result = dialog::downloadArchiveBlock(link, archive, kBlock, {.furtherJobs = dialog::kCardTries}, error);
  return result == 0 && error == 0 ? connection.BausteinInAGUebertragen(descriptor, error) : result;
}

}  // namespace

void addIsoTransfers(Services& services) {
  services.BausteinEmpfangen = services.BausteinEmpfangen_Long = RFC1006_BausteinEmpfangen;
  services.BausteinInAGUebertragen = services.BausteinInAGUebertragen_Long = RFC1006_BausteinInAGUebertragen;
  services.BausteineInEEPROMSenden = RFC1006_BausteineInEEPROMSenden;
  services.SDB32769Empfangen = RFC1006_SDB32769Empfangen;
  services.DateiInEEPROMSenden = RFC1006_DateiInEEPROMSenden;
  services.ProjektInMMCSenden = RFC1006_ProjektInMMCSenden;
}

}  // namespace tq4
