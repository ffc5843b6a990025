#include "pdu/szl_identity.h"

#include "support/language.h"
#include "support/text.h"

namespace tq4::pdu {
namespace {

constexpr std::size_t kIndexSize = 2;
constexpr std::size_t kModuleRecordLength = 28;
constexpr std::size_t kCommunicationRecordLength = 40;
constexpr std::uint8_t kCpuModule = 1;
constexpr std::uint8_t kFirmwareModule = 7;

// None unless it is that list and its records, if it has any, are long enough.
std::optional<Szl> listWithRecordsOf(Bytes list, SzlName name, std::size_t leastLength) {
  const std::optional<Szl> szl = szlOfList(list);
  return szl && szl->name == name && (szl->recordLength >= leastLength || szl->count == 0) ? szl : std::nullopt;
}

Led* ledOf(FaultLeds& leds, std::uint16_t id) {
  switch (id) {
    case 1: return &leds.group;
    case 11: return &leds.bus1;
    case 12: return &leds.bus2;
    default: return nullptr;
  }
}

std::string* componentOf(ComponentTexts& texts, std::uint16_t index) {
  switch (index) {
    case 1: return &texts.station;
    case 2: return &texts.module;
    case 3: return &texts.plant;
    case 5: return &texts.serialNumber;
    case 8: return &texts.memoryCardSerialNumber;
    case 11: return &texts.location;
    default: return nullptr;
  }
}

Module moduleOf(ByteReader record) {
  record.skip(kIndexSize);
  return {std::string{textIn(asText(record.bytes(kOrderNumberLength)))},
          record.u16(),
          {record.u8(), record.u8(), record.u8(), record.u8()}};
}

std::optional<Module> onlyModule(Bytes answer, SzlName name) {
  const std::optional<ByteReader> record = onlyRecord(answer, name, kModuleRecordLength);
  return record ? std::optional{moduleOf(*record)} : std::nullopt;
}

std::optional<bool> bitOf(std::optional<ByteReader> record, std::size_t byte, unsigned bit) {
  return record ? std::optional{(record->u8At(byte) & (1U << bit)) != 0} : std::nullopt;
}

}  // namespace

std::optional<std::vector<std::uint16_t>> S7_Auswerten_SZL_0000_0000(Bytes list) {
  const std::optional<Szl> szl = szlOfList(list);
  if (!szl || szl->name != kSzlIds || szl->recordLength != 2 || !szl->isWhole()) {
    return std::nullopt;
  }
  std::vector<std::uint16_t> ids;
  for (ByteReader record : szl->records()) {
    ids.push_back(record.u16());
  }
  return ids;
}

bool S7_Auswerten_SZL_0019_0000(Bytes list, FaultLeds& leds) {
  leds = {};
  const std::optional<Szl> szl = listWithRecordsOf(list, kSzlLeds, kIndexSize + 2);
  if (!szl) {
    return false;
  }
  for (ByteReader record : szl->records()) {
    if (Led* led = ledOf(leds, record.u16())) {
      *led = {record.u8(), record.u8()};
    }
  }
  return szl->isWhole();
}

bool S7_Auswerten_SZL_001C_0000(Bytes list, ComponentTexts& texts) {
  texts = {};
  const std::optional<Szl> szl = listWithRecordsOf(list, kSzlComponents, kIndexSize);
  if (!szl) {
    return false;
  }
  for (ByteReader record : szl->records()) {
    if (std::string* text = componentOf(texts, record.u16())) {
      *text = textIn(asText(record.from(kIndexSize))).substr(0, kLongestComponentText);
    }
  }
  return szl->isWhole();
}

std::optional<Modules> S7_Auswerten_SZL_0011_0000(Bytes answer) {
  const std::optional<Szl> szl = szlOfAnswer(answer, kSzlModules, kModuleRecordLength);
  if (!szl || szl->records().empty() || !(szl->isWhole() || szl->continued)) {
    return std::nullopt;
  }
  Modules modules;
  bool cpuNamed = false;
  for (ByteReader record : szl->records()) {
    const std::uint8_t index = lowByte(record.u16At(0));
    // Some modules give their own record the index 0.
    if (index == kCpuModule || (index == 0 && !cpuNamed)) {
      modules.cpu = moduleOf(record);
      cpuNamed = index == kCpuModule;
    } else if (index == kFirmwareModule) {
      modules.firmware = moduleOf(record);
    }
  }
  return modules;
}

std::optional<Module> S7_Auswerten_SZL_0711_0000(Bytes answer) {
  return onlyModule(answer, {kSzlModules.id, kFirmwareModule});
}

std::optional<Module> S7_Auswerten_SZL_0111_0000(Bytes answer) { return onlyModule(answer, {0x0111, kCpuModule}); }

std::optional<ConnectionCounts> S7_Auswerten_SZL_0132_0001(Bytes answer) {
  constexpr std::array<std::size_t, 10> kOffsets{3, 7, 5, 9, 15, 17, 11, 13, 19, 34};

  std::optional<ByteReader> record = firstRecord(answer, {0x0132, 1}, kCommunicationRecordLength);
  if (!record) {
    return std::nullopt;
  }
  ConnectionCounts counts{};
  for (std::size_t i = 0; i < kOffsets.size(); ++i) {
    counts[i] = record->u8At(kOffsets[i]);
  }
  counts.back() = static_cast<std::uint8_t>(counts[0] + counts[2] + counts[4]);
  return counts;
}

std::optional<bool> S7_Auswerten_SZL_0132_0002(Bytes answer) {
  return bitOf(onlyRecord(answer, kSzlTestFunctions, kCommunicationRecordLength), 5, 0);
}

std::optional<Protection> S7_Auswerten_SZL_0132_0004(Bytes answer) {
  std::optional<ByteReader> record = onlyRecord(answer, kSzlProtection, kCommunicationRecordLength);
  if (!record || record->u16() != kSzlProtection.index) {
    return std::nullopt;
  }
  return Protection{record->u16(), record->u16(), record->u16(), static_cast<ModeSwitch>(record->u16())};
}

std::string_view textOf(ModeSwitch position) {
  switch (position) {
    case ModeSwitch::AtRun: return SPR_StrS7App(1851);
    case ModeSwitch::AtRunP: return SPR_StrMPI(2021);
    case ModeSwitch::AtStop: return SPR_StrS7App(1850);
  }
  return {};
}

std::optional<bool> S7_Auswerten_SZL_0131_0002(Bytes answer) {
  return bitOf(onlyRecordOfAnyIndex(answer, 0x0131, kCommunicationRecordLength), 4, 3);
}

}  // namespace tq4::pdu
