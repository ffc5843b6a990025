#include "pdu/variable_status.h"

#include <algorithm>

#include "pdu/variable_selection.h"
#include "tq4/operand.h"

namespace tq4::pdu {
namespace {

constexpr auto kTemplate =
    hex("00 0C FF FF FF FF "
        "32 07 00 FF FF 00 00 0C FF FF 00 01 12 08 12 41 FF 00 00 00 00 00 FF 09 FF FF "
        "00 14 FF FF 00 00 00 00 00 01 FF FF 00 01 00 01 00 01 00 01 00 01 00 00 FF FF");
static_assert(kTemplate.size() == kVariableRequestStart);

constexpr std::size_t kParameterSize = 20;
constexpr std::size_t kContinuous = 33;
constexpr std::size_t kMode = 35;
constexpr std::size_t kControlOnce = 47;
constexpr std::size_t kTrigger = 48;
constexpr std::size_t kItemCount = 50;
constexpr std::size_t kCountSize = 2;
constexpr std::size_t kLongestRun = 255;

constexpr std::uint16_t kByteWidth = 0x0100;  // in a code
constexpr std::uint8_t kHighestBit = 7;

// Return code and transport size of an item
constexpr std::uint16_t kValueToWrite = 0x0009;
constexpr std::uint16_t kValueWithRemark = 0xF009;
constexpr std::uint16_t kNoValue = 0x0A00;

constexpr bool S7_IstBitOperand(std::uint16_t code) {
  return code == 0x0001 || code == 0x1001 || code == 0x2001 || code == 0x7001;
}

bool isBit(const Variable& variable) { return variable.size == 0 || S7_IstBitOperand(variable.code); }

std::size_t lengthOf(const Variable& variable) { return isBit(variable) ? 1 : variable.size; }

bool isValid(const Variable* variable) {
  return isBit(*variable) ? variable->bit <= kHighestBit
                          : variable->size == 1 || variable->size == 2 || variable->size == 4;
}

bool makesRequest(const Selection& selection) {
  return !selection.empty() && std::all_of(selection.begin(), selection.end(), isValid);
}

// Requests

void beginRequest(ByteWriter& request, Function function, JobTiming timing, std::size_t items) {
  constexpr std::uint8_t kUsualTrigger = 2;
  constexpr std::uint8_t kOtherTrigger = 3;
  constexpr std::uint8_t kControlInEveryCycle = 2;

  auto start = kTemplate;
  ByteWriter pdu = ByteWriter::patching(MutableBytes{start}.subspan(kAdapterHeadSize));
  pdu.u8At(kSubfunction, function.subfunction.value_or(0)).u16At(kItemCount, items);
  if (timing.continuous) {
    pdu.u8At(kContinuous, 1).u8At(kTrigger, timing.trigger == kOtherTrigger ? kOtherTrigger : kUsualTrigger);
  }
  if (!timing.once && function.subfunction == kVariableControl.subfunction) {
    pdu.u8At(kMode, kControlInEveryCycle).u8At(kControlOnce, 0);
  } else if (!timing.once) {
    pdu.u8At(kMode, 0);
  }
  request.clear();
  request.bytes(start);
}

// `repetition` is the bit number in the items that write a bit.
void appendItem(ByteWriter& request, std::uint16_t code, std::size_t repetition, const Variable& variable) {
  const bool needsDbOne = variable.db == 0 && (code == TQ4_TIMERS || code == TQ4_COUNTERS);
  request.u8(highByte(code)).u8(repetition).u16(needsDbOne ? 1 : variable.db).u16(variable.address);
}

// A bit is read with its byte.
std::uint16_t statusCodeOf(const Variable& variable) {
  return S7_IstBitOperand(variable.code) ? variable.code | kByteWidth : variable.code;
}

void appendValue(ByteWriter& request, const Variable& variable) {
  switch (lengthOf(variable)) {
    case 1: request.u8(variable.valueToWrite); break;
    case 2: request.u16(variable.valueToWrite); break;
    default: request.u32(variable.valueToWrite); break;
  }
}

std::size_t lengthOfRun(const Selection& run) {
  std::size_t length = 0;
  for (const Variable* variable : run) {
    length += lengthOf(*variable);
  }
  return length;
}

// Answers

// A reader that stands at the item count of a status answer.
std::optional<ByteReader> findItems(Bytes answer, bool itemsOnly) {
  constexpr std::size_t kEarliestDataPart = 15;

  // The search begins behind the header, whose sequence number and data unit reference can be FF 09 as well.
  const std::optional<std::size_t> pdu = jobPduOffset(answer);
  const std::size_t start = itemsOnly ? 0 : pdu ? *pdu + kReturnCode : kEarliestDataPart;
  const std::optional<std::size_t> found = S7_SZLDatenAnfangSuchen(answer, start);
  if (!found || (itemsOnly && *found < kCountSize)) {
    return std::nullopt;
  }
  if (itemsOnly) {
    return ByteReader{ByteReader{answer}.from(*found - kCountSize)};
  }
  const std::optional<Bytes> data = jobDataAt(answer, *found);
  return data ? std::optional{ByteReader{*data}} : std::nullopt;
}

struct Item {
  bool available;
  Bytes value;
};

std::optional<Item> readItem(ByteReader& in) {
  const std::uint16_t kind = in.u16();
  const std::uint16_t length = in.u16();
  const bool available = kind == kOctetStringOk || kind == kValueWithRemark;
  const Item item{available, in.bytes(available ? length : 0)};
  if (!in.ok() || (!available && kind != kNoValue)) {
    return std::nullopt;
  }
  in.skip(std::min(item.value.size() % 2, in.remaining()));
  return item;
}

bool takeValue(Variable& variable, ByteReader& in) {
  const std::optional<std::uint32_t> value = readValue(in, lengthOf(variable));
  if (!value || !isValid(&variable)) {
    return false;
  }
  variable.valueRead = isBit(variable) ? *value >> variable.bit & 1U : *value;
  variable.notAvailable = 0;
  variable.updated = 1;
  return true;
}

void markNotAvailable(Variable* variable) {
  variable->notAvailable = 1;
  variable->updated = 1;
}

// A reader that stands at the return codes of a control answer with that many items.
std::optional<ByteReader> findReturnCodes(Bytes answer, std::size_t items) {
  const std::optional<Bytes> data = jobDataAt(answer, jobPduOffset(answer).value_or(kAdapterHeadSize) + kReturnCode);
  ByteReader in{data.value_or(Bytes{})};
  const std::size_t count = in.u16();
  return data && in.ok() && count == items ? std::optional{in} : std::nullopt;
}

}  // namespace

bool S7_StatusVarBefehlAufbauen(ByteWriter& request, Variables list, JobTiming timing) {
  const Selection selection{list, &Variable::inStatus};
  if (!makesRequest(selection)) {
    return false;
  }
  beginRequest(request, kVariableStatus, timing, selection.size());
  std::size_t expected = kCountSize;
  for (const Variable* variable : selection) {
    appendItem(request, statusCodeOf(*variable), lowByte(variable->code), *variable);
    expected += kDataItemHeadSize + evenUp(lengthOf(*variable));
  }
  return finishJobRequest(request, kParameterSize, expected);
}

bool S7_StatusVarZusammenhaengendBefehlAufbauen(ByteWriter& request, Variables list) {
  const Selection run{list, &Variable::inStatus};
  if (!makesRequest(run) || run.size() > kLongestRun) {
    return false;
  }
  const Variable& first = *run.front();
  beginRequest(request, kVariableStatus, {}, 1);
  appendItem(request, statusCodeOf(first), S7_IstBitOperand(first.code) ? 1 : run.size(), first);
  return finishJobRequest(request, kParameterSize, kCountSize + kDataItemHeadSize + evenUp(lengthOfRun(run)));
}

bool S7_SteuernVarBefehlAufbauen(ByteWriter& request, Variables list, JobTiming timing) {
  const Selection selection{list, &Variable::inControl};
  if (!makesRequest(selection)) {
    return false;
  }
  beginRequest(request, kVariableControl, timing, selection.size());
  for (const Variable* variable : selection) {
    const std::uint16_t code = variable->code;
    appendItem(request, code, S7_IstBitOperand(code) ? variable->bit : lowByte(code), *variable);
  }
  for (const Variable* variable : selection) {
    request.u16(kValueToWrite).u16(lengthOf(*variable));
    appendValue(request, *variable);
    request.fill(lengthOf(*variable) % 2);
  }
  if (!finishJobRequest(request, kParameterSize, kCountSize + evenUp(selection.size()))) {
    return false;
  }
  if (!timing.once) {
    // A job that writes in every cycle carries no expected length, and two of its fixed words are 0.
    constexpr std::size_t kClearedFlag = 45;
    request.bytesAt(kAdapterHeadSize + kExpectedLength, {0, 0, 0, 0, 0}).u8At(kAdapterHeadSize + kClearedFlag, 0);
  }
  return true;
}

bool S7_SteuernVarZusammenhaengendBefehlAufbauen(ByteWriter& request, Variables list) {
  const Selection run{list, &Variable::inControl};
  const auto continuesRun = [&](const Variable* variable) { return variable->size == run.front()->size; };
  if (!makesRequest(run) || run.size() > kLongestRun || S7_IstBitOperand(run.front()->code) ||
      !std::all_of(run.begin(), run.end(), continuesRun)) {
    return false;
  }
  beginRequest(request, kVariableControl, {}, 1);
  appendItem(request, run.front()->code, run.size(), *run.front());
  const std::size_t length = lengthOfRun(run);
  request.u16(kValueToWrite).u16(length);
  for (const Variable* variable : run) {
    appendValue(request, *variable);
  }
  request.fill(length % 2);
  return finishJobRequest(request, kParameterSize, kCountSize + evenUp(1));
}

bool S7_StatusVarDatenVomAGAuswerten(Bytes answer, Variables list, bool itemsOnly) {
  const Selection selection{list, &Variable::inStatus};
  std::optional<ByteReader> in = findItems(answer, itemsOnly);
  if (!in || selection.empty() || in->u16() != selection.size()) {
    return false;
  }
  for (Variable* variable : selection) {
    const std::optional<Item> item = readItem(*in);
    if (!item) {
      return false;
    }
    ByteReader value{item->value};
    if (!item->available) {
      markNotAvailable(variable);
    } else if (value.size() != lengthOf(*variable) || !takeValue(*variable, value)) {
      return false;
    }
  }
  return true;
}

ErrorWord S7_StatusVarDatenVomAGAuswerten_Zusammenhaengend(Bytes answer, Variables list, bool itemsOnly) {
  const Selection run{list, &Variable::inStatus};
  std::optional<ByteReader> in = findItems(answer, itemsOnly);
  if (!in || run.empty()) {
    return errors::kStatusEvaluation;
  }
  in->skip(kCountSize);
  const std::optional<Item> item = readItem(*in);
  if (!item) {
    return errors::kStatusEvaluation;
  }
  if (!item->available) {
    std::for_each(run.begin(), run.end(), markNotAvailable);
    return errors::kOperandUnavailable;
  }

  ByteReader values{item->value};
  for (Variable* variable : run) {
    if (!takeValue(*variable, values)) {
      return values.position() == 0 ? errors::kStatusEvaluation : errors::kOperandUnavailable;
    }
    // The request for a run that begins with a bit asks for that byte alone.
    if (values.remaining() == 0 && S7_IstBitOperand(run.front()->code)) {
      break;
    }
  }
  return values.remaining() == 0 ? 0 : errors::kOperandUnavailable;
}

bool S7_SteuernVarDatenVomAGAuswerten(Bytes answer, Variables list) {
  const Selection selection{list, &Variable::inControl};
  std::optional<ByteReader> codes = findReturnCodes(answer, selection.size());
  if (!codes) {
    return false;
  }
  for (Variable* variable : selection) {
    if (codes->u8() != kItemOk) {
      variable->notAvailable = 1;
    }
  }
  return true;
}

Verdict verdictOf(Bytes answer, std::size_t items) {
  std::optional<ByteReader> codes = findReturnCodes(answer, items);
  if (!codes) {
    return Verdict::None;
  }
  for (std::size_t item = 0; item < items; ++item) {
    if (codes->u8() != kItemOk) {
      return Verdict::Rejected;
    }
  }
  return Verdict::Accepted;
}

}  // namespace tq4::pdu
