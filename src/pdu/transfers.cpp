#include "pdu/transfers.h"

#include <algorithm>
#include <string>

#include "support/text.h"

namespace tq4::pdu {
namespace {

// Of a block: '_', its id, and the letter of a file system.
constexpr std::size_t kFileName = 19;
constexpr std::size_t kBlockIdInName = kFileName + 1;

constexpr std::size_t kMorePartsFollow = 13;
constexpr std::size_t kPartLength = 14;
constexpr std::size_t kPartDataHeadSize = 4;

constexpr std::uint8_t kContinueUpload = 0x1E;
constexpr std::uint8_t kEndUpload = 0x1F;

std::array<std::uint8_t, 18> uploadJob(std::uint8_t function, std::uint8_t uploadId) {
  auto request = hex("32 01 00 FF FF 00 00 08 00 00 FF 00 00 00 00 00 00 FF");
  ByteWriter::patching(request).u8At(kJobFunction, function).u8At(17, uploadId);
  return request;
}

}  // namespace

std::array<std::uint8_t, 28> BausteinEmpfangen(BlockId block) {
  auto request =
      hex("32 01 00 FF FF 00 00 12 00 00 1D 00 00 00 00 00 00 00 09 5F FF FF FF FF FF FF "
          "FF 41");
  ByteWriter::patching(request).bytesAt(kBlockIdInName, block);
  return request;
}

std::array<std::uint8_t, 18> UploadFortsetzen(std::uint8_t uploadId) { return uploadJob(kContinueUpload, uploadId); }

std::array<std::uint8_t, 18> UploadBeenden(std::uint8_t uploadId) { return uploadJob(kEndUpload, uploadId); }

std::optional<UploadStart> parseUploadStart(Bytes answer) {
  constexpr std::size_t kUploadId = 19;
  constexpr std::size_t kLengthDigits = 21;
  constexpr std::size_t kDigitCount = 7;

  ByteReader in{answer};
  // CPUs end the answer with the digits. In a longer one they are looked for one byte further on.
  const std::size_t place = answer.size() > kLengthDigits + kDigitCount ? kLengthDigits + 1 : kLengthDigits;
  const std::string digits{asText(in.bytesAt(place, kDigitCount))};
  const auto length = static_cast<std::size_t>(std::max(leadingDecimal(digits).value_or(0), 0LL));
  const UploadStart start{in.u8At(kUploadId), length};
  return in.ok() ? std::optional{start} : std::nullopt;
}

std::optional<UploadPart> parseUploadPart(Bytes answer) {
  ByteReader in{answer};
  const UploadPart part{in.bytesAt(kPartHeadSize, in.u16At(kPartLength)), in.u8At(kMorePartsFollow) == 1};
  return in.ok() && in.u8At(kAckFunction) == kContinueUpload ? std::optional{part} : std::nullopt;
}

std::array<std::uint8_t, 42> BausteinInAGUebertragen(BlockId block, LengthDigits lengthText) {
  auto request =
      hex("32 01 00 FF FF 00 00 20 00 00 1A 00 01 00 00 00 00 00 09 5F FF FF FF FF FF FF "
          "FF 50 0D FF FF FF FF FF FF FF FF FF FF FF FF FF");
  ByteWriter::patching(request).bytesAt(kBlockIdInName, block).bytesAt(29, lengthText);
  return request;
}

std::array<std::uint8_t, kPartHeadSize> DownloadBlockAntwort(std::uint16_t plcReference, std::size_t partLength,
                                                             bool moreFollow) {
  auto head = hex("32 03 00 00 FF FF 00 02 FF FF 00 00 1B 00 FF FF 00 FB");
  ByteWriter::patching(head)
      .u16At(kPlcReference, plcReference)
      .u16At(kDataLength, kPartDataHeadSize + partLength)
      .u8At(kMorePartsFollow, moreFollow ? 1 : 0)
      .u16At(kPartLength, partLength);
  return head;
}

std::array<std::uint8_t, 13> DownloadEndeAntwort(std::uint16_t plcReference) {
  auto reply = hex("32 03 00 00 FF FF 00 01 00 00 00 00 1C");
  ByteWriter::patching(reply).u16At(kPlcReference, plcReference);
  return reply;
}

// PI service "_INSE"
std::array<std::uint8_t, 36> BausteinEinfuegen(BlockId block) {
  auto request =
      hex("32 01 00 FF FF 00 00 1A 00 00 28 00 00 00 00 00 00 FD 00 0A 01 00 FF FF FF FF "
          "FF FF FF 50 05 5F 49 4E 53 45");
  ByteWriter::patching(request).bytesAt(22, block);
  return request;
}

DownloadJob parseDownloadJob(Bytes job, Bytes request) {
  constexpr std::size_t kEndedError = 12;

  ByteReader in{job};
  ByteReader asked{request};
  // Seven characters count: the id of a block, or the beginning of any other name.
  const std::size_t name = asked.u8At(kFileName) == '_' ? kBlockIdInName : kFileName;
  const std::uint8_t function = in.u8At(kJobFunction);
  return {.function = function,
          .reference = in.u16At(kPlcReference),
          .error = function == DownloadJob::Ended ? in.u16At(kEndedError) : ErrorWord{0},
          .namesTheFile = sameBytes(in.bytesAt(name, BlockId::extent), asked.bytesAt(name, BlockId::extent))};
}

}  // namespace tq4::pdu
