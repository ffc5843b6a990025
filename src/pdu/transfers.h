// The telegrams of uploads, where we pull a block from the PLC, and of downloads, where the PLC pulls one from us.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>

#include "pdu/header.h"
#include "pdu/requests.h"

namespace tq4::pdu {

// '1', six digits for the length of the block and six for that of its code.
using LengthDigits = std::span<const std::uint8_t, 13>;

// In both directions the data travel in ack-data PDUs, behind a head of this size.
constexpr std::size_t kPartHeadSize = 18;
// Whatever PDU size was granted.
constexpr std::size_t kLongestPart = kDefaultPduSize - kPartHeadSize;

std::array<std::uint8_t, 28> BausteinEmpfangen(BlockId block);
std::array<std::uint8_t, 18> UploadFortsetzen(std::uint8_t uploadId);
std::array<std::uint8_t, 18> UploadBeenden(std::uint8_t uploadId);

struct UploadStart {
  std::uint8_t uploadId;
  std::size_t blockLength;
};

struct UploadPart {
  Bytes data;  // as many bytes as the part announces, whatever follows them
  bool moreFollow;
};

// None when the answer is too short for what it has to hold.
std::optional<UploadStart> parseUploadStart(Bytes answer);
std::optional<UploadPart> parseUploadPart(Bytes answer);

std::array<std::uint8_t, 42> BausteinInAGUebertragen(BlockId block, LengthDigits lengthText);
// Asks for the download of the file "F_PROGRAM": a run of blocks, which the CPU takes in without being told to.
inline constexpr auto BausteineInEEPROMSenden =
    hex("32 01 00 FF FF 00 00 12 00 00 1A 00 00 00 00 00 00 00 09 46 5F 50 52 4F 47 52 "
        "41 4D");
std::array<std::uint8_t, kPartHeadSize> DownloadBlockAntwort(std::uint16_t plcReference, std::size_t partLength,
                                                             bool moreFollow);
std::array<std::uint8_t, 13> DownloadEndeAntwort(std::uint16_t plcReference);
std::array<std::uint8_t, 36> BausteinEinfuegen(BlockId block);

// A job that the PLC sends during a download.
struct DownloadJob {
  enum Function : std::uint8_t { NextPart = 0x1B, Ended = 0x1C };

  std::uint8_t function;
  std::uint16_t reference;
  ErrorWord error;  // only where the download has ended
  bool namesTheFile;
};

// `request` is the one that asked for the download.
DownloadJob parseDownloadJob(Bytes job, Bytes request);

}  // namespace tq4::pdu
