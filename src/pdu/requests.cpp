#include "pdu/requests.h"

#include "pdu/header.h"

namespace tq4::pdu {
namespace {

std::array<std::uint8_t, 26> followUp(std::uint8_t group, std::uint16_t followUpWord) {
  auto request = hex("32 07 00 FF FF 00 00 0C 00 04 00 01 12 08 12 43 FF FF 00 00 00 00 0A 00 00 00");
  ByteWriter::patching(request).u8At(kTypeAndGroup, kRequest | group).u16At(kSubfunction, followUpWord);
  return request;
}

std::array<std::uint8_t, 52> stackRequest(std::uint8_t subfunction, std::uint8_t first, std::uint8_t second) {
  auto request =
      hex("32 07 00 FF FF 00 00 0C 00 1E 00 01 12 08 12 41 03 00 00 00 00 00 FF 09 00 1A "
          "00 14 00 02 00 00 00 00 00 01 00 00 00 01 00 01 00 01 00 01 00 01 00 00 FF 00");
  ByteWriter::patching(request).u8At(kSubfunction, subfunction).bytesAt(50, {first, second});
  return request;
}

}  // namespace

std::array<std::uint8_t, 18> PDUFestlegen(std::uint8_t parallelJobsOfPlc, std::uint16_t pduSize) {
  auto request = hex("32 01 00 FF FF 00 00 08 00 00 F0 00 00 01 00 02 FF FF");
  ByteWriter::patching(request).u8At(15, parallelJobsOfPlc).u16At(16, pduSize);
  return request;
}

std::array<std::uint8_t, 26> InfoUeberAGAbfragen(std::uint16_t id, std::uint16_t index) {
  auto request = hex("32 07 00 FF FF 00 00 08 00 08 00 01 12 04 11 44 01 00 FF 09 00 04 00 00 00 00");
  ByteWriter::patching(request).u16At(22, id).u16At(24, index);
  return request;
}

std::array<std::uint8_t, 26> InfoFortsetzen(std::uint16_t followUpWord) { return followUp(kSzl.group, followUpWord); }

std::array<std::uint8_t, 24> BausteineEinesTypsImAGAbfragen(std::uint16_t blockType) {
  auto request = hex("32 07 00 FF FF 00 00 08 00 06 00 01 12 04 11 43 02 00 FF 09 00 02 FF FF");
  ByteWriter::patching(request).u16At(22, blockType);
  return request;
}

std::array<std::uint8_t, 26> BausteinlisteFortsetzen(std::uint16_t followUpWord) {
  return followUp(kBlockList.group, followUpWord);
}

std::array<std::uint8_t, 30> BausteinDatenImAGAbfragen(BlockId block) {
  auto request =
      hex("32 07 00 FF FF 00 00 08 00 0C 00 01 12 04 11 43 03 00 FF 09 00 08 FF FF FF FF "
          "FF FF FF 42");
  ByteWriter::patching(request).bytesAt(22, block);
  return request;
}

// PI service "_DELE"
std::array<std::uint8_t, 36> BausteinImAGLoeschen(BlockId block, FileSystem fileSystem) {
  auto request =
      hex("32 01 00 FF FF 00 00 1A 00 00 28 00 00 00 00 00 00 FD 00 0A 01 00 FF FF FF FF "
          "FF FF FF FF 05 5F 44 45 4C 45");
  ByteWriter::patching(request).bytesAt(22, block).u8At(29, static_cast<std::uint8_t>(fileSystem));
  return request;
}

std::array<std::uint8_t, 52> UStackDatenAbrufen(std::uint8_t selector) { return stackRequest(0x03, selector, 0); }

std::array<std::uint8_t, 52> BStackDatenAbrufen() { return stackRequest(*kBStack.subfunction, 0, 0); }

std::array<std::uint8_t, 52> LStackDatenAbrufen(std::uint8_t first, std::uint8_t second) {
  return stackRequest(0x05, first, second);
}

std::array<std::uint8_t, 30> PasswortUebergeben(Password password) {
  auto request =
      hex("32 07 00 FF FF 00 00 08 00 0C 00 01 12 04 11 45 01 00 FF 09 00 08 00 00 00 00 "
          "00 00 00 00");
  ByteWriter::patching(request).bytesAt(kPasswordOffset, password);
  return request;
}

std::array<std::uint8_t, 32> UhrzeitUebergeben(DateAndTime clock) {
  auto request =
      hex("32 07 00 FF FF 00 00 08 00 0E 00 01 12 04 11 47 02 00 FF 09 00 0A 00 00 00 00 "
          "00 00 00 00 00 00");
  ByteWriter::patching(request).bytesAt(24, clock);
  return request;
}

std::array<std::uint8_t, 54> AuftragBeenden1(std::uint16_t job) {
  auto request =
      hex("32 07 00 FF FF 00 00 0C 00 20 00 01 12 08 12 41 0F 00 00 00 00 00 FF 09 00 1C "
          "00 14 00 04 00 00 00 00 00 01 00 00 00 00 00 01 00 01 00 01 00 01 00 00 00 01 "
          "FF FF");
  ByteWriter::patching(request).u16At(52, job);
  return request;
}

std::array<std::uint8_t, 52> AuftragBeenden2(std::uint16_t job) {
  auto request =
      hex("32 07 00 FF FF 00 00 0C 00 1E 00 01 12 08 12 41 0D 00 00 00 00 00 FF 09 00 1A "
          "00 14 00 02 00 00 00 00 00 01 00 00 00 00 00 01 00 01 00 01 00 01 00 00 FF FF");
  ByteWriter::patching(request).u16At(50, job);
  return request;
}

std::array<std::uint8_t, 54> StatusVariableFolgeauftrag() {
  auto request = AuftragAnkuendigen;
  ByteWriter::patching(request).u8At(39, 0x01);
  return request;
}

}  // namespace tq4::pdu
