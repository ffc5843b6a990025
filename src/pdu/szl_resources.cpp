#include "pdu/szl_resources.h"

#include "pdu/block_names.h"
#include "support/language.h"
#include "support/text.h"

namespace tq4::pdu {
namespace {

constexpr std::size_t kMemoryRecordLength = 36;
constexpr std::size_t kMemoryType = 2;
constexpr std::size_t kMemorySize = 4;
constexpr std::size_t kMemoryMode = 8;
constexpr std::size_t kMemoryAreas = 12;

std::optional<std::string_view> memoryTypeOf(ByteReader record) {
  switch (record.u16At(kMemoryType)) {
    case 1: return "RAM";
    case 2: return "FEPROM";
    case 3: return "RAM+FEPROM";
    default: return std::nullopt;
  }
}

CPUSpeicherAngabenStruct memoryAreaOf(ByteReader record) {
  constexpr std::uint32_t kUnknownTypeText = 2022;

  CPUSpeicherAngabenStruct area{};
  area.present = 1;
  copyText(area.memoryType, memoryTypeOf(record).value_or(SPR_StrMPI(kUnknownTypeText)));
  area.totalSize = record.u32At(kMemorySize);
  record.skip(kMemoryAreas);
  for (TQ4_ULONG* field : {&area.firstAreaSize, &area.firstAreaUsed, &area.firstAreaLargestFreeBlock,
                           &area.secondAreaSize, &area.secondAreaUsed, &area.secondAreaLargestFreeBlock}) {
    *field = record.u32();
  }
  return area;
}

}  // namespace

std::optional<MemoryAreas> S7_Auswerten_SZL_0013_0000(Bytes answer) {
  constexpr std::size_t kBuiltInAreas = 2;

  // The five records that matter fit one answer; a sixth does not.
  const std::optional<Szl> szl = szlOfAnswer(answer, kSzlMemory, kMemoryRecordLength);
  if (!szl || szl->records().empty() || !(szl->isWhole() || szl->continued)) {
    return std::nullopt;
  }
  MemoryAreas areas{};
  for (ByteReader record : szl->records()) {
    const std::size_t index = lowByte(record.u16At(0));
    if (index >= 1 && index <= areas.size()) {
      areas[index - 1] = memoryAreaOf(record);
    }
  }
  for (CPUSpeicherAngabenStruct& area : std::span{areas}.first(kBuiltInAreas)) {
    if (area.totalSize == 0) {
      area.totalSize = area.firstAreaSize;
    }
  }
  return areas;
}

std::optional<WorkMemory> S7_Auswerten_SZL_0113_0001(Bytes answer) {
  constexpr std::uint16_t kMixedCodeAndData = 8;

  std::optional<ByteReader> record = onlyRecord(answer, {0x0113, 1}, kMemoryRecordLength);
  if (!record) {
    return std::nullopt;
  }
  const std::optional<std::string_view> type = memoryTypeOf(*record);
  if (!type) {
    return std::nullopt;
  }
  const CPUSpeicherAngabenStruct area = memoryAreaOf(*record);
  return WorkMemory{*type, area.totalSize, record->u16At(kMemoryMode) == kMixedCodeAndData, area.firstAreaSize,
                    area.firstAreaUsed};
}

std::optional<SystemAreas> S7_Auswerten_SZL_0014_0000(Bytes answer) {
  constexpr std::size_t kRecordLength = 8;
  constexpr std::size_t kNumber = 4;
  constexpr std::size_t kFlagBits = 3;
  constexpr std::size_t kFlagBytes = 8;

  SystemAreas areas;
  const std::optional<Szl> szl = szlOfAnswer(answer, kSzlSystemAreas, kRecordLength);
  if (!szl || szl->records(areas.size()).size() < std::min(szl->count, areas.size())) {
    return std::nullopt;
  }
  for (ByteReader record : szl->records(areas.size())) {
    const std::size_t index = record.u16At(0);
    const std::uint16_t number = record.u16At(kNumber);
    if (index == kFlagBits || index == kFlagBytes) {
      areas[kFlagBits - 1] = static_cast<std::uint16_t>(index == kFlagBits ? number / 8 : number);
    } else if (index >= 1 && index <= areas.size()) {
      areas[index - 1] = number;
    }
  }
  return areas;
}

bool S7_Auswerten_SZL_0015_0000(Bytes answer, BlockLimits& limits) {
  constexpr std::size_t kShortRecord = 6;
  constexpr std::size_t kLongRecord = 10;  // ends with a size in bytes
  constexpr std::array kOrder{BlockType::OB, BlockType::DB, BlockType::SDB, BlockType::FB, BlockType::FC};

  limits = {};
  const std::optional<Szl> szl = szlOfAnswer(answer);
  if (!szl || szl->name != SzlName{0x0015, 0} || szl->count != limits.size() ||
      (szl->recordLength != kShortRecord && szl->recordLength != kLongRecord)) {
    return false;
  }
  for (ByteReader record : szl->records()) {
    const auto place = std::find(kOrder.begin(), kOrder.end(), static_cast<BlockType>(record.u8()));
    if (place == kOrder.end() || record.u8() != 0) {
      return false;
    }
    BlockLimit limit{record.u16(), record.u16()};
    if (szl->recordLength == kLongRecord) {
      limit.size = static_cast<std::uint16_t>(record.u32() / 1024);
    }
    limits[static_cast<std::size_t>(place - kOrder.begin())] = limit;
  }
  return szl->isWhole();
}

std::optional<std::array<std::uint32_t, 4>> S7_Auswerten_SZL_001B_0000(Bytes answer) {
  constexpr std::size_t kRecordLength = 20;
  constexpr std::size_t kKind = 3;
  constexpr std::size_t kValue = 12;
  constexpr std::uint8_t kFirstGroup = 0x10;
  constexpr std::uint8_t kSecondGroup = 0x11;
  constexpr std::uint8_t kFirstKind = 0x70;

  const std::optional<Szl> szl = szlOfAnswer(answer, {0x001B, 0}, kRecordLength);
  if (!szl || szl->count == 0 || !szl->isWhole()) {
    return std::nullopt;
  }
  std::array<std::uint32_t, 4> values{};
  for (ByteReader record : szl->records()) {
    const std::uint8_t group = record.u8At(0);
    if (group == kFirstGroup || group == kSecondGroup) {
      values[(group == kFirstGroup ? 0U : 2U) + (record.u8At(kKind) == kFirstKind ? 0U : 1U)] = record.u32At(kValue);
    }
  }
  return values;
}

bool S7_Auswerten_SZL_0021_0000(Bytes answer, std::vector<std::uint16_t>& numbers) {
  constexpr std::size_t kRecordLength = 4;
  constexpr std::size_t kObNumber = 3;

  numbers.clear();
  const std::optional<Szl> szl = szlOfAnswer(answer, {0x0021, 0}, kRecordLength);
  if (!szl) {
    return false;
  }
  for (ByteReader record : szl->records()) {
    numbers.push_back(record.u8At(kObNumber));
  }
  return szl->isWhole();
}

}  // namespace tq4::pdu
