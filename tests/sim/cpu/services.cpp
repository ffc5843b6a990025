#include "sim/cpu/services.h"

#include <algorithm>

#include "sim/cpu/jobs.h"

namespace tq4::sim {
namespace {

void setUpCommunication(Exchange& exchange) {
  exchange.partner.pduSize = std::min(wordAt(exchange.request.parameter, 6), exchange.state.maxPduSize);
  exchange.answer(Builder{}.bytes({0xF0, 0x00}).word(1).word(1).word(exchange.partner.pduSize));
}

struct Service {
  PduType type;
  // The function code, or group and subfunction of userdata.
  unsigned code;
  void (*run)(Exchange&);
};

constexpr Service kServices[] = {
    {PduType::Job, 0xF0, setUpCommunication},
    {PduType::Job, 0x04, readVariables},
    {PduType::Job, 0x05, writeVariables},
    {PduType::Job, 0x1A, startDownload},
    {PduType::AckData, 0x1B, takeDownloadPart},
    {PduType::AckData, 0x1C, takeDownloadEnd},
    {PduType::Job, 0x1D, startUpload},
    {PduType::Job, 0x1E, continueUpload},
    {PduType::Job, 0x1F, endUpload},
    {PduType::Job, 0x28, invokeProgram},
    {PduType::Job, 0x29, stop},
    {PduType::Job, 0x2A, hotRestart},
    {PduType::Userdata, 0x100 | kBlockStatus, startJob},
    {PduType::Userdata, 0x100 | kVariableStatus, startJob},
    {PduType::Userdata, 0x103, readInterruptStack},
    {PduType::Userdata, 0x104, readBlockStack},
    {PduType::Userdata, 0x105, readLocalStack},
    {PduType::Userdata, 0x100 | kVariableControl, startJob},
    {PduType::Userdata, 0x10C, resetMemory},
    {PduType::Userdata, 0x10D, disableJob},
    {PduType::Userdata, 0x10E, enableJob},
    {PduType::Userdata, 0x10F, deleteJobs},
    {PduType::Userdata, 0x110, listJobs},
    {PduType::Userdata, 0x100 | kNewBlockStatus, startJob},
    {PduType::Userdata, 0x301, countBlocks},
    {PduType::Userdata, 0x302, listBlocks},
    {PduType::Userdata, 0x303, describeBlock},
    {PduType::Userdata, 0x401, readSzl},
    {PduType::Userdata, 0x501, checkPassword},
    {PduType::Userdata, 0x701, readClock},
    {PduType::Userdata, 0x702, setClock},
};

}  // namespace

void serve(Exchange& exchange) {
  const Telegram& request = exchange.request;
  const unsigned code =
      request.type == PduType::Userdata ? request.group() << 8 | request.subfunction() : request.function();
  for (const Service& service : kServices) {
    if (service.type == request.type && service.code == code) {
      service.run(exchange);
      return;
    }
  }
  exchange.refuse(error::kNotImplemented);
}

void Exchange::confirm() { answer(request.parameter.first(1)); }

void Exchange::answer(View parameter, View data) { output.push_back(ackData(request.reference, parameter, data)); }

void Exchange::answerUserdata(View payload, std::uint8_t sequence) {
  output.push_back(userdataAnswer(request.reference, {request.group(), request.subfunction(), sequence}, payload));
}

void Exchange::answerInParts(View payload, std::size_t partSize) {
  UserdataHead head{request.group(), request.subfunction(), 2};
  if (payload.size() > partSize) {
    head.dataUnit = partner.lastDataUnit = static_cast<std::uint8_t>(partner.lastDataUnit % 0xFF + 1);
  }
  partner.longAnswer = {head, copyOf(payload), partSize};
  answerNextPart();
}

void Exchange::answerNextPart() {
  std::optional<Partner::LongAnswer>& pending = partner.longAnswer;
  if (!pending || pending->head.group != request.group() ||
      (request.payload().empty() && pending->head.sequence != request.sequence())) {
    refuse(error::kOutOfSequence);
    return;
  }
  const std::size_t size = std::min(pending->partSize, pending->rest.size());
  pending->head.more = size < pending->rest.size();
  output.push_back(userdataAnswer(request.reference, pending->head, slice(pending->rest, 0, size)));
  pending->rest = copyOf(from(pending->rest, size));
  if (pending->rest.empty()) {
    pending.reset();
  }
}

void Exchange::refuse(std::uint16_t errorWord) {
  if (request.type == PduType::Userdata) {
    const UserdataHead head{.group = request.group(), .subfunction = request.subfunction(), .error = errorWord};
    output.push_back(userdataAnswer(request.reference, head, {}));
  } else {
    output.push_back(ack(request.reference, errorWord));
  }
}

bool Exchange::passes(Protection level) {
  if (state.protection >= level && !partner.legitimised) {
    refuse(error::kProtected);
    return false;
  }
  return true;
}

}  // namespace tq4::sim
