// Upload, where the client pulls, and download, where the CPU does.
#include <algorithm>

#include "sim/cpu/services.h"

namespace tq4::sim {
namespace {

constexpr std::uint8_t kUploadId = 7;
constexpr std::uint8_t kDownloadBlock = 0x1B;
constexpr std::uint8_t kDownloadEnded = 0x1C;
constexpr std::uint16_t kBlockData = 0x00FB;

// In the parameter: a name of nine characters, which for a block is '_', its id and its file system.
constexpr std::size_t kFileNameAt = 9;
constexpr std::size_t kFileNameSize = 9;
constexpr std::string_view kWholeProgram = "F_PROGRAM";

BlockId blockNamed(const std::string& fileName) { return parseBlockId(from(Builder{}.text(fileName), 1)); }

bool continuesUpload(Exchange& exchange) {
  if (!exchange.partner.upload || dwordAt(exchange.request.parameter, 4) != kUploadId) {
    exchange.refuse(error::kOutOfSequence);
    return false;
  }
  return true;
}

void sendOwnJob(Exchange& exchange, std::uint8_t function, std::uint16_t errorWord = 0) {
  Partner& partner = exchange.partner;
  // Both bytes change, so that a client that echoes only one of them is found out.
  partner.lastOwnReference += 0x0101;
  Builder parameter;
  parameter.byte(function).byte(0).word(errorWord).dword(0).byte(kFileNameSize).text(partner.download->fileName);
  partner.lastOwnJob = job(partner.lastOwnReference, parameter);
  partner.ownJobs.insert(partner.lastOwnReference);
  exchange.output.push_back(partner.lastOwnJob);
}

// None where the CPU drops the answer: it did not get it, or the job belongs to a download that it has given up.
Partner::Download* downloadAnsweredBy(Exchange& exchange) {
  Partner& partner = exchange.partner;
  const std::uint16_t reference = exchange.request.reference;
  if (!partner.ownJobs.contains(reference)) {
    throw std::invalid_argument{"an answer to no job of the CPU's"};
  }
  if (partner.jobAskedAgain == reference) {
    partner.jobAskedAgain.reset();
    exchange.output.push_back(partner.lastOwnJob);
    return nullptr;
  }
  return partner.download && reference == partner.lastOwnReference ? &*partner.download : nullptr;
}

// A whole program is a run of block images. What follows the last whole one is kept in the image only.
void storeProgram(State& state, const Buffer& program) {
  state.memoryCardImage = program;
  for (View rest = program; rest.size() >= kBlockHeadSize && wordAt(rest, 0) == 0x7070;) {
    const std::size_t length = blockLengthOf(rest);
    if (length < kBlockHeadSize + kBlockFooterSize || length > rest.size()) {
      break;
    }
    state.rom[blockIdOf(rest)] = state.blocks[blockIdOf(rest)] = copyOf(rest.first(length));
    rest = from(rest, length);
  }
}

std::uint16_t store(Exchange& exchange, const Partner::Download& download) {
  const Buffer& image = download.received;
  if (download.fileName == kWholeProgram) {
    storeProgram(exchange.state, image);
    return 0;
  }
  const bool whole = image.size() == download.announcedLength && image.size() >= kBlockHeadSize + kBlockFooterSize &&
                     image.size() == blockLengthOf(image);
  if (!whole && !exchange.state.takesBlocksOfAnyLength) {
    return error::kWrongBlockLength;
  }
  exchange.partner.passiveBlocks[blockNamed(download.fileName)] = image;
  return 0;
}

}  // namespace

void startUpload(Exchange& exchange) {
  if (!exchange.passes(Protection::ReadWrite)) {
    return;
  }
  const auto block =
      exchange.state.blocks.find(blockNamed(textAt(exchange.request.parameter, kFileNameAt, kFileNameSize)));
  if (block == exchange.state.blocks.end()) {
    exchange.refuse(error::kNoSuchBlock);
    return;
  }
  exchange.partner.upload = block->second;
  const std::string length = std::to_string(block->second.size());
  Builder parameter;
  parameter.bytes({exchange.request.function(), 0x00, 0x01, 0x00}).dword(kUploadId).byte(7);
  exchange.answer(parameter.padTo(parameter.size() + 7 - length.size(), '0').text(length));
}

void continueUpload(Exchange& exchange) {
  if (!continuesUpload(exchange)) {
    return;
  }
  Buffer& rest = *exchange.partner.upload;
  const std::size_t size = std::min(rest.size(), exchange.partner.pduSize - kTransferOverhead);
  exchange.answer(Builder{}.byte(exchange.request.function()).byte(size < rest.size() ? 1 : 0),
                  Builder{}.word(size).word(kBlockData).append(slice(rest, 0, size)));
  rest = copyOf(from(rest, size));
}

void endUpload(Exchange& exchange) {
  if (continuesUpload(exchange)) {
    exchange.partner.upload.reset();
    exchange.confirm();
  }
}

void startDownload(Exchange& exchange) {
  if (!exchange.passes(Protection::Write)) {
    return;
  }
  // After the name of a block: 13, '1', six digits of its length and six of the length of its code.
  constexpr std::size_t kLengthAt = kFileNameAt + kFileNameSize + 2;
  const View parameter = exchange.request.parameter;
  const std::string fileName = textAt(parameter, kFileNameAt, kFileNameSize);
  const std::size_t length = fileName == kWholeProgram ? 0 : std::stoul(textAt(parameter, kLengthAt, 6));
  exchange.partner.download = {fileName, length, {}};
  exchange.confirm();
  sendOwnJob(exchange, kDownloadBlock);
}

void takeDownloadPart(Exchange& exchange) {
  Partner::Download* answered = downloadAnsweredBy(exchange);
  if (answered == nullptr) {
    return;
  }
  Partner::Download& download = *answered;
  const View data = exchange.request.data;
  const View part = from(data, 4);
  if (wordAt(data, 0) != part.size() || wordAt(data, 2) != kBlockData) {
    throw std::invalid_argument{"the head of a part of a download is wrong"};
  }
  download.received.insert(download.received.end(), part.begin(), part.end());
  if (byteAt(exchange.request.parameter, 1) != 0) {
    sendOwnJob(exchange, kDownloadBlock);
  } else {
    sendOwnJob(exchange, kDownloadEnded, store(exchange, download));
  }
}

void takeDownloadEnd(Exchange& exchange) {
  if (downloadAnsweredBy(exchange) != nullptr) {
    exchange.partner.download.reset();
  }
}

}  // namespace tq4::sim
