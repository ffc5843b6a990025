// Uploads and downloads over a NetLink.
#include "transport/dialog/transfer_codes.h"
#include "transport/gateway/netlink/link.h"
#include "transport/gateway/netlink/netlink.h"

namespace tq4::netlink {
namespace {

using dialog::Outcome;
using dialog::StepCode;

constexpr dialog::Steps kRequest{.send = {-2, -1, -2, -3}, .receive = {-4, -5}, .header = -6, .confirm = {-7, -8}};

constexpr dialog::DownloadSteps downloadSteps(int partNotSent, int notNextPart, int name) {
  const StepCode part{partNotSent, partNotSent, -21, -22};
  return {
      .request = kRequest,
      .first = {.receive = {-9, -10, -11}, .notNextPart = -12, .name = -13, .confirm = -14, .part = part},
      .further = {.receive = {-23, -24}, .notNextPart = notNextPart, .name = name, .confirm = {-27, -28}, .part = part},
      .notEnded = -25,
      .ended = StepCode::from(-29),
      .insert = {.send = StepCode::from(-33), .receive = {-37, -38}, .function = -39, .confirm = {-40, -41}}};
}

constexpr dialog::TransferCodes kCodes{
    .upload = {.start = kRequest,
               .firstSend = StepCode::from(-9),
               .firstReceive = -13,
               .parts = -13,
               .lastConfirm = {-14, -15},
               .end = {.send = StepCode::from(-16), .receive = {-20, -21}, .header = -22, .confirm = {-23, -24}}},
    .block = downloadSteps(-20, -25, -26),
    .program = downloadSteps(-16, -26, -27)};

// The first outcome that is no failure, or the last.
template <class Operation>
Outcome tryUpTo(int tries, Operation operation) {
  Outcome outcome = operation();
  while (--tries > 0 && !outcome.done() && outcome.kind != Outcome::Refused) {
    outcome = operation();
  }
  return outcome;
}

// The CPU's first job is followed by an acknowledge before it is looked at: stage 2 of that receive. After each part,
// the short acknowledge and the next job are each awaited up to `tries` times.
class DownloadLink : public NetLinkLink {
 public:
  DownloadLink(TMPI_V2Class& connection, int tries) : NetLinkLink{connection}, triesAfterPart_{tries} {}

  Outcome sendReply(Bytes pdu) override {
    tries_ = pdu.size() >= pdu::kPartHeadSize ? triesAfterPart_ : 1;
    return NetLinkLink::sendReply(pdu);
  }

  dialog::Received receive(dialog::Expect expect, std::chrono::microseconds timeout) override {
    dialog::Received received;
    tryUpTo(tries_, [&] {
      received = NetLinkLink::receive(expect, timeout);
      return received.outcome;
    });
    const bool firstJob = expect == dialog::Expect::PlcJob && !std::exchange(pulling_, true);
    return firstJob && received.outcome.done() && !acknowledgeFirstJob() ? dialog::Received{Outcome::failedAt(2)}
                                                                         : received;
  }

 protected:
  virtual bool acknowledgeFirstJob() { return acknowledge(); }

 private:
  Outcome NetLink_AuftragsQuittungEmpfangen() override {
    return tryUpTo(tries_, [&] { return NetLinkLink::NetLink_AuftragsQuittungEmpfangen(); });
  }

  const int triesAfterPart_;
  int tries_ = 1;
  bool pulling_ = false;
};

// Here a second acknowledge precedes the final acknowledge of the first job.
class LoadMemoryLink : public DownloadLink {
 public:
  using DownloadLink::DownloadLink;

 private:
  bool acknowledgeFirstJob() override { return NetLink_QuittungSendenUndZaehlen(connection()); }
};

// An archive takes thousands of answers; one acknowledge that goes wrong is not to end it.
class InsistentLink : public NetLinkLink {
 public:
  using NetLinkLink::NetLinkLink;

  Outcome confirm() override {
    return tryUpTo(2, [&] { return NetLinkLink::confirm(); });
  }

 private:
  Outcome NetLink_AuftragsQuittungEmpfangen() override {
    return tryUpTo(2, [&] { return NetLinkLink::NetLink_AuftragsQuittungEmpfangen(); });
  }
};

int NetLink_BausteinEmpfangen(TMPI_V2Class& connection, pdu::BlockId block, ByteWriter& buffer, ErrorWord& error) {
  NetLinkLink link{connection};
  return dialog::uploadBlock(link, block, kCodes.upload, buffer, error);
}

int NetLink_BausteinInAGUebertragen(TMPI_V2Class& connection, const BlockDownload& block, ErrorWord& error) {
  DownloadLink link{connection, 1};
  return dialog::downloadBlock(link, block, kCodes.block, error);
}

int NetLink_BausteineInEEPROMSenden(TMPI_V2Class& connection, Bytes image, ErrorWord& error) {
  DownloadLink link{connection, 1};
  return dialog::downloadProgram(link, image, kCodes.program, {}, error);
}

int NetLink_SDB32769Empfangen(TMPI_V2Class& connection, pdu::BlockId block, ByteSink& sink, ErrorWord& error) {
  InsistentLink link{connection};
  return dialog::uploadStream(link, block, kCodes.upload, sink, error);
}

int NetLink_DateiInEEPROMSenden(TMPI_V2Class& connection, ByteSource& image, ErrorWord& error) {
  LoadMemoryLink link{connection, dialog::kCardTries.tries};
  return dialog::downloadArchiveProgram(link, image, kCodes.program, {.answer = dialog::kCardPause}, error);
}

int NetLink_ProjektInMMCSenden(TMPI_V2Class& connection, const ArchiveBlock& archive, const BlockDownload& descriptor,
                               ErrorWord& error) {
  DownloadLink link{connection, dialog::kCardTries.tries};
  const int result = dialog::downloadArchiveBlock(link, archive, kCodes.block, {}, error);
  return result == 0 && error == 0 ? connection.BausteinInAGUebertragen(descriptor, error) : result;
}

}  // namespace

void addTransfers(Services& services) {
  services.BausteinEmpfangen = services.BausteinEmpfangen_Long = NetLink_BausteinEmpfangen;
  services.BausteinInAGUebertragen = services.BausteinInAGUebertragen_Long = NetLink_BausteinInAGUebertragen;
  services.BausteineInEEPROMSenden = NetLink_BausteineInEEPROMSenden;
  services.SDB32769Empfangen = NetLink_SDB32769Empfangen;
  services.DateiInEEPROMSenden = NetLink_DateiInEEPROMSenden;
  services.ProjektInMMCSenden = NetLink_ProjektInMMCSenden;
}

}  // namespace tq4::netlink
