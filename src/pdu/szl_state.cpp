#include "pdu/szl_state.h"

namespace tq4::pdu {
namespace {

constexpr std::size_t kModeRecordLength = 20;
constexpr std::size_t kStartRecordLength = 28;

DiagnosePufferStruct entryOf(ByteReader record, std::size_t number) {
  DiagnosePufferStruct entry{};
  entry.runningNumber = static_cast<std::uint16_t>(number);
  entry.eventId = record.u16();
  entry.byte2 = record.u8();
  entry.byte3 = record.u8();
  for (unsigned short* word : {&entry.word4, &entry.word6, &entry.word8, &entry.word10}) {
    *word = record.u16();
  }
  record.into(entry.timeStamp);
  return entry;
}

std::optional<Bytes> bytesOf(std::optional<ByteReader> record) {
  return record ? std::optional{record->from(0)} : std::nullopt;
}

}  // namespace

std::optional<OperatingMode> S7_Auswerten_SZL_0424_0000(Bytes answer) {
  constexpr std::size_t kMode = 3;

  std::optional<ByteReader> record = onlyRecord(answer, kSzlMode, kModeRecordLength);
  return record ? std::optional{OperatingMode{record->u16At(0), record->u8At(kMode)}} : std::nullopt;
}

std::optional<RestartKinds> S7_Auswerten_SZL_0024_0000(Bytes answer) {
  constexpr std::size_t kRestartInformation = 10;

  std::optional<ByteReader> record = firstRecord(answer, kSzlMode, kModeRecordLength);
  if (!record) {
    return std::nullopt;
  }
  switch (record->u8At(kRestartInformation) & 0x0FU) {
    case 0x0: return RestartKinds{false, false};
    case 0x7: return RestartKinds{true, false};
    case 0xF: return RestartKinds{true, true};
    default: return std::nullopt;
  }
}

std::optional<DiagnosticBuffer> S7_Auswerten_SZL_00A0_0000(Bytes answer, SzlName name) {
  const std::optional<Szl> szl = szlOfJoinedAnswers(answer, name, kDiagnosticRecordLength);
  if (!szl) {
    return std::nullopt;
  }
  DiagnosticBuffer buffer{{}, szl->count};
  for (const ByteReader& record : szl->records()) {
    buffer.entries.push_back(entryOf(record, buffer.entries.size() + 1));
  }
  return buffer.entries.empty() ? std::nullopt : std::optional{buffer};
}

std::optional<std::uint16_t> S7_Auswerten_SZL_0222_0050(Bytes answer) {
  constexpr std::size_t kWord = 10;

  std::optional<ByteReader> record = onlyRecord(answer, kSzlTimeError, kStartRecordLength);
  return record ? std::optional{record->u16At(kWord)} : std::nullopt;
}

std::optional<CycleTimes> S7_Auswerten_SZL_0222_0001(Bytes answer) {
  constexpr std::size_t kTimes = 6;

  std::optional<ByteReader> record = onlyRecord(answer, kSzlCycle, kStartRecordLength);
  if (!record) {
    return std::nullopt;
  }
  record->skip(kTimes);
  CycleTimes times{record->u16(), record->u16(), record->u16(), {}};
  record->into(times.start);
  return times;
}

std::optional<Bytes> S7_Auswerten_SZL_C0A4_0000(Bytes answer) { return bytesOf(onlyRecord(answer, {0xC0A4, 0}, 127)); }

std::optional<Bytes> S7_Auswerten_SZL_0292_MastersystemIndex(Bytes answer) {
  return bytesOf(onlyRecordOfAnyIndex(answer, 0x0292, 16));
}

}  // namespace tq4::pdu
