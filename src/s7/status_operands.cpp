#include "s7/status_operands.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "s7/variable_status.h"

namespace tq4 {
namespace {

constexpr std::size_t kMostBytesInJob = 128;
constexpr std::size_t kBytesPerRead = 110;
constexpr std::size_t kWordsPerRead = 54;
constexpr std::size_t kOperandsPerMixedRead = 30;

// In the word of a timer or counter
constexpr std::uint16_t kTimeBaseAndValue = 0x33FF;
constexpr std::uint16_t kValueBits = 0x0FFF;
constexpr std::uint16_t kHighestValue = 999;
constexpr ErrorWord kValueOutOfRange = 720;

using Answer = ByteBuffer<pdu::kLongestVariableAnswer>;

bool isNumbered(OperandAddress address) { return address.code == TQ4_TIMERS || address.code == TQ4_COUNTERS; }

std::size_t stepOf(OperandAddress address, std::size_t size) { return isNumbered(address) ? 1 : size; }

bool isRun(OperandAddress address, std::size_t count, std::size_t size) {
  return count != 0 && address.start + count * stepOf(address, size) <= kAreaSize && !address.lacksDb();
}

// Kept in the connection for its room alone, so that a host's cycle allocates nothing.
struct Scratch {
  std::vector<pdu::Variable> records;
  std::vector<pdu::Variable*> list;
  std::vector<std::uint8_t> bytes;
  std::vector<std::uint16_t> words;
};

// The records of one job. They are the call's own, so that a host's list and its count are not disturbed.
class Job {
 public:
  explicit Job(TMPI_V2Class& connection)
      : connection_{connection},
        records_{connection.state<Scratch>().records},
        list_{connection.state<Scratch>().list} {
    records_.clear();
  }

  // Size 0 is a bit, and the second digit of an operand code is that size as well.
  pdu::Variable& add(OperandAddress address, std::size_t size) {
    const auto code =
        static_cast<std::uint16_t>(isNumbered(address) ? address.code : (address.code & 0xF0FFU) | size << 8);
    return records_.emplace_back(pdu::Variable{.code = code,
                                               .address = address.start,
                                               .db = address.db,
                                               .inControl = 1,
                                               .inStatus = 1,
                                               .size = lowByte(size)});
  }

  void addRun(OperandAddress address, std::size_t count, std::size_t size) {
    for (std::size_t i = 0; i < count; ++i) {
      add(address, size);
      address.start = static_cast<std::uint16_t>(address.start + stepOf(address, size));
    }
  }

  ErrorWord send(decltype(S7_AufrufStatusVarSingleShot) singleShot) {
    ErrorWord error = 0;
    return singleShot(connection_, list(), answer_, error) != 0 ? errors::kCommunication : error;
  }

  // For the control requests with one item.
  ErrorWord write(decltype(S7_AufrufSteuernVarSingleShot) singleShot) {
    const ErrorWord error = send(singleShot);
    return error != 0 || pdu::verdictOf(answer(), 1) == pdu::Verdict::Accepted ? error : errors::kNotWritten;
  }

  template <class Value>
  ErrorWord deliver(std::span<Value> values) const {
    if (std::any_of(records_.begin(), records_.end(), [](const auto& record) { return record.notAvailable != 0; })) {
      return errors::kOperandUnavailable;
    }
    std::transform(records_.begin(), records_.end(), values.begin(),
                   [](const auto& record) { return static_cast<Value>(record.valueRead); });
    return 0;
  }

  pdu::Variables list() {
    list_.resize(records_.size());
    std::transform(records_.begin(), records_.end(), list_.begin(), [](auto& record) { return &record; });
    return list_;
  }

  [[nodiscard]] Bytes answer() const { return answer_.written(); }

 private:
  TMPI_V2Class& connection_;
  std::vector<pdu::Variable>& records_;
  std::vector<pdu::Variable*>& list_;
  Answer answer_;
};

template <class Value>
ErrorWord MPIA_BereichLesen(TMPI_V2Class& connection, OperandAddress address, std::span<Value> values) {
  Job job{connection};
  job.addRun(address, values.size(), sizeof(Value));
  ErrorWord error = job.send(S7_AufrufStatusVarSingleShot_Zusammenhaengend);
  if (error == 0) {
    error = pdu::S7_StatusVarDatenVomAGAuswerten_Zusammenhaengend(job.answer(), job.list(), false);
  }
  return error != 0 ? error : job.deliver(values);
}

template <class Value>
ErrorWord MPIA_BereichSchreiben(TMPI_V2Class& connection, OperandAddress address, std::span<const Value> values) {
  if (!isRun(address, values.size(), sizeof(Value)) || values.size_bytes() > kMostBytesInJob) {
    return errors::kBadArgument;
  }
  Job job{connection};
  job.addRun(address, values.size(), sizeof(Value));
  auto value = values.begin();
  for (pdu::Variable* record : job.list()) {
    record->valueToWrite = *value++;
  }
  return job.write(S7_AufrufSteuernVarSingleShot_Zusammenhaengend);
}

template <class Value>
ErrorWord readInChunks(TMPI_V2Class& connection, OperandAddress address, std::span<Value> values, Cancel cancel) {
  constexpr std::size_t kChunk = sizeof(Value) == 1 ? kBytesPerRead : kWordsPerRead;
  if (!isRun(address, values.size(), sizeof(Value))) {
    return errors::kBadArgument;
  }
  const bool cancellable = cancel == Cancel::Obeyed && address.code == TQ4_DATA_BLOCK && values.size() > kChunk;
  while (!values.empty()) {
    if (cancellable && std::exchange(connection.ReadDBCancelVar, false)) {
      return errors::kCancelled;
    }
    const std::size_t count = std::min(kChunk, values.size());
    if (const ErrorWord error = MPIA_BereichLesen(connection, address, values.first(count))) {
      return error;
    }
    values = values.subspan(count);
    address.start = static_cast<std::uint16_t>(address.start + count * stepOf(address, sizeof(Value)));
  }
  return 0;
}

template <class Value>
ErrorWord readMixed(TMPI_V2Class& connection, Words dbs, Words addresses, std::span<Value> values) {
  if (values.empty() || values.size_bytes() > kMostBytesInJob || std::find(dbs.begin(), dbs.end(), 0) != dbs.end()) {
    return errors::kBadArgument;
  }
  for (std::size_t first = 0; first < values.size(); first += kOperandsPerMixedRead) {
    const std::size_t count = std::min(kOperandsPerMixedRead, values.size() - first);
    Job job{connection};
    for (std::size_t i = first; i < first + count; ++i) {
      job.add({TQ4_DATA_BLOCK, addresses[i], dbs[i]}, sizeof(Value));
    }
    ErrorWord error = job.send(S7_AufrufStatusVarSingleShot);
    if (error == 0) {
      const bool evaluated = pdu::S7_StatusVarDatenVomAGAuswerten(job.answer(), job.list(), false);
      error = evaluated ? job.deliver(values.subspan(first, count)) : errors::kStatusEvaluation;
    }
    if (error != 0) {
      return error;
    }
  }
  return 0;
}

// Both convert the value bits of a timer or counter and keep the rest. A digit above 9 ends the number.
std::uint16_t MPIA_BCDNachDezimal(std::uint16_t word) {
  unsigned result = word & ~unsigned{kValueBits};
  for (const auto& [shift, weight] : {std::pair{8U, 100U}, {4U, 10U}, {0U, 1U}}) {
    const unsigned digit = word >> shift & 0x0FU;
    if (digit > 9) {
      break;
    }
    result += digit * weight;
  }
  return static_cast<std::uint16_t>(result);
}

std::uint16_t MPIA_DezimalNachBCD(std::uint16_t word) {
  const unsigned value = word & kValueBits;
  return static_cast<std::uint16_t>((word - value) | (value / 100) << 8 | (value / 10 % 10) << 4 | value % 10);
}

}  // namespace

ErrorWord readByStatus(TMPI_V2Class& connection, OperandAddress address, MutableBytes values, Cancel cancel) {
  std::vector<std::uint8_t>& collected = connection.state<Scratch>().bytes;
  collected.resize(values.size());
  const ErrorWord error = readInChunks(connection, address, MutableBytes{collected}, cancel);
  if (error == 0) {
    std::copy(collected.begin(), collected.end(), values.begin());
  }
  return error;
}

ErrorWord readByStatus(TMPI_V2Class& connection, OperandAddress address, MutableWords values, Cancel cancel) {
  const ErrorWord error = readInChunks(connection, address, values, cancel);
  if (error == 0 && isNumbered(address)) {
    for (std::uint16_t& value : values) {
      value &= kTimeBaseAndValue;
    }
  }
  return error;
}

ErrorWord readOnChosenPath(TMPI_V2Class& connection, OperandAddress address, MutableBytes values) {
  if (connection.ProtocolTypeForV5Functions) {
    return Operanden_BytesLesen_MPI6(connection, address, values);
  }
  return values.size() <= kMostBytesByStatus ? readByStatus(connection, address, values, Cancel::Obeyed)
                                             : errors::kBadArgument;
}

ErrorWord readOnChosenPath(TMPI_V2Class& connection, OperandAddress address, MutableWords values) {
  if (!connection.ProtocolTypeForV5Functions) {
    return readByStatus(connection, address, values, Cancel::Obeyed);
  }
  const ErrorWord error = Operanden_WorteLesen_MPI6(connection, address, values);
  if (error == 0 && isNumbered(address)) {
    std::transform(values.begin(), values.end(), values.begin(), MPIA_BCDNachDezimal);
  }
  return error;
}

ErrorWord writeOnChosenPath(TMPI_V2Class& connection, OperandAddress address, Bytes values) {
  return connection.ProtocolTypeForV5Functions ? Operanden_BytesSchreiben_MPI6(connection, address, values)
                                               : MPIA_BereichSchreiben(connection, address, values);
}

ErrorWord writeOnChosenPath(TMPI_V2Class& connection, OperandAddress address, Words values) {
  if (!connection.ProtocolTypeForV5Functions) {
    return MPIA_BereichSchreiben(connection, address, values);
  }
  if (!isNumbered(address)) {
    return Operanden_WorteSchreiben_MPI6(connection, address, values);
  }
  if (std::any_of(values.begin(), values.end(),
                  [](std::uint16_t word) { return (word & kValueBits) > kHighestValue; })) {
    return kValueOutOfRange;
  }
  std::vector<std::uint16_t>& converted = connection.state<Scratch>().words;
  converted.resize(values.size());
  std::transform(values.begin(), values.end(), converted.begin(), MPIA_DezimalNachBCD);
  return Operanden_WorteSchreiben_MPI6(connection, address, converted);
}

ErrorWord MPIA_MixLesenDB(TMPI_V2Class& connection, Words dbs, Words addresses, MutableBytes values) {
  return readMixed(connection, dbs, addresses, values);
}

ErrorWord MPIA_MixLesenDB(TMPI_V2Class& connection, Words dbs, Words addresses, MutableWords values) {
  return readMixed(connection, dbs, addresses, values);
}

ErrorWord MPIA_BitSchreiben(TMPI_V2Class& connection, OperandAddress address, std::uint16_t bit, std::uint16_t value) {
  if (bit > 7 || value > 1) {
    return errors::kBadArgument;
  }
  Job job{connection};
  pdu::Variable& record = job.add(address, 0);
  record.bit = lowByte(bit);
  record.valueToWrite = value;
  return job.write(S7_AufrufSteuernVarSingleShot);
}

}  // namespace tq4
