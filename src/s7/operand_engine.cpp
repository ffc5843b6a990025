#include "s7/operand_engine.h"

#include "s7/operand_exchange.h"
#include "s7/operand_plan.h"
#include "support/ascii.h"

namespace tq4 {
namespace {

constexpr std::size_t kMaxItems = 1000;
constexpr std::size_t kGapReadAlong = 12;
constexpr std::size_t kSmallestPduSize = 26;
constexpr std::size_t kLargestPduSize = 1020;

// None when the code is unknown, or when `size` bytes from the address do not lie inside an area.
std::optional<pdu::Item> locate(std::uint32_t code, std::uint32_t address, std::uint32_t db, std::size_t size) {
  const std::optional<pdu::Area> area = Operanden_BereichskennungErmitteln(code);
  if (!area) {
    return std::nullopt;
  }
  const std::size_t unit = pdu::elementSize(*area);
  const std::uint32_t block = area == pdu::Area::DataBlock ? db : 0;
  if (block > UINT16_MAX || address >= kAreaSize / unit || size > kAreaSize - address * unit) {
    return std::nullopt;
  }
  return pdu::Item{*area, static_cast<std::uint16_t>(block), address, static_cast<std::uint32_t>(size / unit)};
}

bool isValueWidth(std::uint32_t width) { return width == 1 || width == 2 || width == 4; }

ErrorWord verdict(const ExchangeResult& result, ErrorWord whenRejected) {
  if (result.failed) {
    return errors::kCommunication;
  }
  return result.rejected ? whenRejected : 0;
}

// A read finds a width that holds no value only when it comes to take the value; a write has to find it beforehand.
enum class Access { Read, Write };

ErrorWord planList(OperandPlan& plan, Operands operands, Access access, Batching batching) {
  for (OperandenEintrag& operand : operands) {
    const auto code = static_cast<std::uint16_t>(operand.Kennung);
    if (code == TQ4_TIMERS || code == TQ4_COUNTERS) {
      operand.Breite = 2;
    }
  }
  plan.clear();
  for (const OperandenEintrag& operand : operands) {
    if (operand.Breite == 0 || (access == Access::Write && !isValueWidth(operand.Breite))) {
      return errors::kBadWidth;
    }
    const std::optional<pdu::Item> place = locate(operand.Kennung, operand.Adresse, operand.DBNummer, operand.Breite);
    if (!place) {
      return errors::kBadArgument;
    }
    if (!plan.add(*place)) {
      return errors::kOutOfMemory;
    }
  }
  plan.build(access == Access::Read ? OperandPlan::Limits{kGapReadAlong, batching.longestRead()}
                                    : OperandPlan::Limits{0, batching.longestWrite()});
  return plan.items().size() > kMaxItems ? errors::kTooManyItems : 0;
}

ErrorWord readList(TMPI_V2Class& connection, Operands operands, Batching batching, std::optional<pdu::Item>& rejected) {
  OperandPlan& plan = connection.state<OperandPlan>();
  if (const ErrorWord error = planList(plan, operands, Access::Read, batching); error != 0) {
    return error;
  }
  const ExchangeResult result = Operanden_LesenAustausch(connection, plan.items(), plan.data(), batching);
  rejected = result.rejected;
  for (std::size_t i = 0; i < operands.size() && !result.failed; ++i) {
    if (!isValueWidth(operands[i].Breite)) {
      return errors::kBadWidth;
    }
    operands[i].Wert = bigEndian(plan.dataOf(i, operands[i].Breite));
  }
  return verdict(result, errors::kNotRead);
}

ErrorWord writeList(TMPI_V2Class& connection, Operands operands, Batching batching) {
  OperandPlan& plan = connection.state<OperandPlan>();
  if (const ErrorWord error = planList(plan, operands, Access::Write, batching); error != 0) {
    return error;
  }
  // In list order, so that the later of two operands wins the bytes they share.
  for (std::size_t i = 0; i < operands.size(); ++i) {
    storeBigEndian(operands[i].Wert, plan.dataOf(i, operands[i].Breite));
  }
  return verdict(Operanden_SchreibenAustausch(connection, plan.items(), plan.data(), batching), errors::kNotWritten);
}

bool planRun(OperandPlan& plan, OperandAddress address, std::size_t valueSize, std::size_t count,
             std::size_t itemSize) {
  const std::optional<pdu::Item> run = locate(address.code, address.start, address.db, valueSize * count);
  if (!run || (pdu::isNumbered(run->area) && valueSize != pdu::elementSize(run->area))) {
    return false;
  }
  plan.clear();
  if (count != 0) {
    plan.add(*run);
  }
  plan.build({0, itemSize});
  return true;
}

enum class PartialRead { Discarded, Delivered };

template <class Value>
ErrorWord readRun(TMPI_V2Class& connection, OperandAddress address, std::span<Value> values, Batching batching = {},
                  PartialRead partial = PartialRead::Discarded) {
  OperandPlan& plan = connection.state<OperandPlan>();
  if (!planRun(plan, address, sizeof(Value), values.size(), batching.longestRead())) {
    return errors::kBadArgument;
  }
  const MutableBytes data = plan.data();
  const ErrorWord error = verdict(Operanden_LesenAustausch(connection, plan.items(), data, batching), errors::kNotRead);
  if (error == 0 || (error == errors::kNotRead && partial == PartialRead::Delivered)) {
    for (std::size_t i = 0; i < values.size(); ++i) {
      values[i] = static_cast<Value>(bigEndian(data.subspan(i * sizeof(Value), sizeof(Value))));
    }
  }
  return error;
}

template <class Value>
ErrorWord writeRun(TMPI_V2Class& connection, OperandAddress address, std::span<const Value> values) {
  const Batching batching;
  OperandPlan& plan = connection.state<OperandPlan>();
  if (!planRun(plan, address, sizeof(Value), values.size(), batching.longestWrite())) {
    return errors::kBadArgument;
  }
  const MutableBytes data = plan.data();
  for (std::size_t i = 0; i < values.size(); ++i) {
    storeBigEndian(values[i], data.subspan(i * sizeof(Value), sizeof(Value)));
  }
  return verdict(Operanden_SchreibenAustausch(connection, plan.items(), data, batching), errors::kNotWritten);
}

}  // namespace

ErrorWord Operanden_MixLesen_V2(TMPI_V2Class& connection, Operands operands, std::optional<pdu::Item>& rejected) {
  return readList(connection, operands, {}, rejected);
}

ErrorWord Operanden_MixLesen_MPI6(TMPI_V2Class& connection, Operands operands) {
  std::optional<pdu::Item> rejected;
  return readList(connection, operands, {}, rejected);
}

ErrorWord Operanden_MixLesen_Pano(TMPI_V2Class& connection, Operands operands) {
  std::optional<pdu::Item> rejected;
  return readList(connection, operands, {.fillBytes = FillBytes::Ignored}, rejected);
}

ErrorWord Operanden_MixSchreiben(TMPI_V2Class& connection, Operands operands) {
  return writeList(connection, operands, {});
}

ErrorWord Operanden_MixSchreiben_Pano(TMPI_V2Class& connection, Operands operands) {
  return writeList(connection, operands, {.fillBytes = FillBytes::Ignored});
}

std::optional<std::uint16_t> Operanden_KennungAusBuchstabe_MPI6(char letter) {
  switch (upperCase(letter)) {
    case 'A':
    case 'Q': return TQ4_OUTPUTS;
    case 'E':
    case 'I': return TQ4_INPUTS;
    case 'M': return TQ4_FLAGS;
    case 'D': return TQ4_DATA_BLOCK;
    case 'T': return TQ4_TIMERS;
    case 'C':
    case 'Z': return TQ4_COUNTERS;
    default: return std::nullopt;
  }
}

ErrorWord Operanden_BitSchreiben(TMPI_V2Class& connection, OperandAddress address, std::uint8_t bit,
                                 std::uint8_t value) {
  std::optional<pdu::Item> item = locate(address.code, address.start, address.db, 1);
  if (!item || pdu::isNumbered(item->area) || (item->area == pdu::Area::DataBlock && item->db == 0) || bit > 7) {
    return errors::kBadArgument;
  }
  item->bit = bit;
  return verdict(Operanden_SchreibenAustausch(connection, {&*item, 1}, {&value, 1}, {}), errors::kNotWritten);
}

ErrorWord Operanden_BytesLesen_MPI6(TMPI_V2Class& connection, OperandAddress address, MutableBytes values) {
  return readRun(connection, address, values);
}

ErrorWord Operanden_WorteLesen_MPI6(TMPI_V2Class& connection, OperandAddress address, std::span<std::uint16_t> values) {
  return readRun(connection, address, values);
}

ErrorWord Operanden_DoppelworteLesen_MPI6(TMPI_V2Class& connection, OperandAddress address,
                                          std::span<std::uint32_t> values) {
  return readRun(connection, address, values);
}

ErrorWord Operanden_BytesSchreiben_MPI6(TMPI_V2Class& connection, OperandAddress address, Bytes values) {
  return writeRun(connection, address, values);
}

ErrorWord Operanden_WorteSchreiben_MPI6(TMPI_V2Class& connection, OperandAddress address,
                                        std::span<const std::uint16_t> values) {
  return writeRun(connection, address, values);
}

ErrorWord Operanden_DoppelworteSchreiben_MPI6(TMPI_V2Class& connection, OperandAddress address,
                                              std::span<const std::uint32_t> values) {
  return writeRun(connection, address, values);
}

ErrorWord readAvailableBytes(TMPI_V2Class& connection, OperandAddress address, MutableBytes values,
                             std::size_t pduSize) {
  if (pduSize < kSmallestPduSize || pduSize > kLargestPduSize) {
    return errors::kBadArgument;
  }
  return readRun(connection, address, values, {.pduSize = pduSize}, PartialRead::Delivered);
}

}  // namespace tq4
