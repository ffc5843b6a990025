#include "transport/dialog/commands.h"

#include "pdu/data_part.h"

namespace tq4::dialog {
namespace {

// A PLC refuses a change of mode in the wrong state with a two-byte parameter rather than an error word, or with an
// error word of that class.
ErrorWord modeChangeVerdict(Bytes answer) {
  const ErrorWord verdict = pdu::ackError(answer);
  const bool wrongState = lowByte(ByteReader{answer}.u16At(pdu::kParameterLength)) == 2 ||
                          highByte(verdict) == highByte(errors::kWrongPlcState);
  return wrongState ? errors::kWrongPlcState : verdict;
}

}  // namespace

int setUpCommunication(Link& link, std::uint8_t parallelJobsOfPlc, const Steps& steps, ErrorWord& error) {
  TMPI_V2Class& connection = link.connection();
  connection.PDUGroesse = pdu::kDefaultPduSize;
  Exchange exchange{link, error};
  if (!exchange.askForAckData(pdu::PDUFestlegen(parallelJobsOfPlc, connection.PDUGroesse), steps)) {
    return exchange.result();
  }
  ByteReader answer{exchange.pdu()};
  // The function is echoed behind the error code; the class in front of them does not count.
  if (answer.u8At(pdu::kAckFunction) != pdu::kSetupCommunication || lowByte(pdu::ackError(exchange.pdu())) != 0) {
    return steps.function;
  }
  const std::uint16_t granted = answer.u16At(pdu::kGrantedPduSize);
  if (!answer.ok()) {
    return steps.header;
  }
  connection.PDUGroesse = granted;
  return exchange.finish(steps.confirm);
}

int accessVariables(Link& link, const pdu::VariableJob& job, const Steps& steps, ByteWriter& data, ErrorWord& error,
                    ClasslessCode classless) {
  Exchange exchange{link, error};
  ByteBuffer<pdu::kMaxVariableJobSize> request;
  pdu::writeRequest(job, request);
  data.clear();
  if (!exchange.sendUnnumbered(request.written(), steps.send) || !exchange.receive(Expect::Answer, steps.receive)) {
    return exchange.result();
  }
  if (!exchange.isAckData()) {
    return steps.header;
  }
  const ErrorWord verdict = pdu::ackError(exchange.pdu());
  if (highByte(verdict) != 0 || (verdict != 0 && classless == ClasslessCode::Refusal)) {
    error = verdict;
  } else if (const std::optional<Bytes> items = pdu::dataOfAnswer(job, exchange.pdu())) {
    error = data.bytes(*items).ok() ? 0 : errors::kBufferTooSmall;
  } else {
    return steps.header;
  }
  if (exchange.confirm(steps.confirm)) {
    exchange.advanceSequence();
  }
  return exchange.result();
}

int changeMode(Link& link, Bytes request, const Steps& steps, ErrorWord& error) {
  Exchange exchange{link, error};
  if (!exchange.askForAckData(request, steps)) {
    return exchange.result();
  }
  ByteReader answer{exchange.pdu()};
  const ErrorWord verdict = pdu::ackError(exchange.pdu());
  if (!answer.has(pdu::kAckFunction, 1)) {
    // Only a refusal may come without a parameter.
    if (verdict == 0) {
      return steps.header;
    }
  } else if (answer.u8At(pdu::kAckFunction) != ByteReader{request}.u8At(pdu::kJobFunction)) {
    return steps.function;
  }
  error = modeChangeVerdict(exchange.pdu());
  return exchange.finish(steps.confirm);
}

int hotRestart(Link& link, const Steps& steps, ErrorWord& error) {
  Exchange exchange{link, error};
  if (!exchange.ask(pdu::Wiederanlauf, steps)) {
    return exchange.result();
  }
  // CPUs that have no hot restart refuse it with a plain acknowledgement.
  if (pdu::ackError(exchange.pdu()) == 0 && !exchange.isAckData()) {
    return steps.header;
  }
  error = modeChangeVerdict(exchange.pdu());
  return exchange.finish(steps.confirm);
}

int compress(Link& link, const Steps& steps, ErrorWord& error) {
  Exchange exchange{link, error};
  if (!exchange.askForAckData(pdu::AGKomprimieren, steps)) {
    return exchange.result();
  }
  error = pdu::ackError(exchange.pdu());
  return exchange.finish(steps.confirm);
}

int copyRamToRom(Link& link, const Steps& steps, ErrorWord& error) {
  Exchange exchange{link, error};
  if (!exchange.askForAckOrAckData(pdu::RamNachRomUebertragen, steps)) {
    return exchange.result();
  }
  error = pdu::ackError(exchange.pdu());
  return exchange.finish(steps.confirm);
}

int deleteBlock(Link& link, pdu::BlockId block, pdu::FileSystem fileSystem, const Steps& steps, ByteWriter& answer,
                ErrorWord& error) {
  Exchange exchange{link, error};
  if (!exchange.askForAckData(pdu::BausteinImAGLoeschen(block, fileSystem), steps)) {
    return exchange.result();
  }
  error = pdu::ackError(exchange.pdu());
  if (error == 0 && ByteReader{exchange.pdu()}.u8At(pdu::kAckFunction) != pdu::kPiService) {
    error = errors::kNotDeleted;
  }
  exchange.deliver(answer);
  return exchange.finish(steps.confirm);
}

int command(Link& link, Bytes request, const Steps& steps, ErrorWord& error) {
  Exchange exchange{link, error};
  if (!exchange.askForResponse(request, steps)) {
    return exchange.result();
  }
  error = pdu::userdataError(exchange.pdu());
  return exchange.finish(steps.confirm);
}

int passPassword(Link& link, pdu::Password password, const Steps& steps, bool& accepted, ErrorWord& error) {
  Exchange exchange{link, error};
  accepted = false;
  if (!exchange.askForResponse(pdu::PasswortUebergeben(password), steps, {pdu::kPasswordOffset, password.size()})) {
    return exchange.result();
  }
  const ErrorWord verdict = pdu::userdataError(exchange.pdu());
  accepted = verdict == 0 || verdict == errors::kPasswordAlreadyGiven;
  error = accepted ? 0 : verdict;
  return exchange.finish(steps.confirm);
}

int readClock(Link& link, const Steps& steps, std::span<std::uint8_t, 8> clock, ErrorWord& error) {
  Exchange exchange{link, error};
  if (!exchange.askForResponse(pdu::UhrzeitAuslesen, steps)) {
    return exchange.result();
  }
  error = pdu::userdataError(exchange.pdu());
  if (error == 0) {
    // The time stands in the data that the answer announces, behind two bytes of its own.
    const std::optional<pdu::DataPart> data = pdu::dataPartOf(exchange.pdu());
    ByteReader time{data ? data->payload() : Bytes{}};
    time.intoAt(pdu::kClock - pdu::kPayload, clock);
    if (!time.ok()) {
      return steps.header;
    }
  }
  return exchange.finish(steps.confirm);
}

int passThrough(Link& link, Bytes request, const Steps& steps, ByteWriter& answer, ErrorWord& error) {
  Exchange exchange{link, error};
  answer.clear();
  if (!exchange.ask(request, steps)) {
    return exchange.result();
  }
  exchange.deliver(answer);
  return exchange.finish(steps.confirm);
}

}  // namespace tq4::dialog
