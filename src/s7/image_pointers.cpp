#include "s7/image_pointers.h"

#include <algorithm>
#include <optional>

#include "s7/operand_exchange.h"

namespace tq4 {
namespace {

using Runs = std::vector<pdu::Item>;

constexpr std::size_t kSmallestPdu = 37;  // a write of one byte
constexpr std::size_t kLargestPdu = 960;

Batching batchingFor(std::size_t pduSize) {
  return {.pduSize = std::clamp(pduSize, kSmallestPdu, kLargestPdu),
          .fillBytes = FillBytes::Ignored,
          .stopsAtRefusal = true};
}

Runs runsOf(pdu::Area area, Bytes mask, std::size_t widestGap, std::size_t longest) {
  Runs runs;
  for (std::uint32_t byte = 0; byte < mask.size(); ++byte) {
    if (mask[byte] == 0) {
      continue;
    }
    const pdu::Item* open = runs.empty() ? nullptr : &runs.back();
    if (open != nullptr && byte - (open->first + open->count) <= widestGap && byte - open->first < longest) {
      runs.back().count = byte - open->first + 1;
    } else {
      runs.push_back({.area = area, .first = byte, .count = 1});
    }
  }
  return runs;
}

// The host's pointers, cut off at the end of the image and split where they are too long for one request.
std::optional<Runs> runsWithin(Bytes pointers, std::size_t imageSize, std::size_t longest) {
  Runs runs;
  for (ByteReader in{pointers}; in.remaining() != 0;) {
    std::optional<pdu::Item> run = pdu::readByteItem(in.bytes(pdu::kItemSize));
    if (!run) {
      return std::nullopt;
    }
    const std::size_t end = std::min<std::size_t>(run->first + run->count, imageSize);
    for (; run->first < end; run->first += run->count) {
      run->count = static_cast<std::uint32_t>(std::min(end - run->first, longest));
      runs.push_back(*run);
    }
  }
  return runs;
}

std::vector<std::uint8_t> gather(const Runs& runs, Bytes image) {
  std::vector<std::uint8_t> data;
  for (const pdu::Item& run : runs) {
    const Bytes cells = image.subspan(run.first, run.count);
    data.insert(data.end(), cells.begin(), cells.end());
  }
  return data;
}

bool succeeded(const ExchangeResult& result) { return !result.failed && !result.rejected; }

}  // namespace

Runs runsToRead(pdu::Area area, Bytes mask, std::size_t pduSize) {
  constexpr std::size_t kCheaperThanAnItem = 12;
  return runsOf(area, mask, kCheaperThanAnItem, batchingFor(pduSize).longestRead());
}

Runs runsToWrite(pdu::Area area, Bytes mask, std::size_t pduSize) {
  return runsOf(area, mask, 0, batchingFor(pduSize).longestWrite());
}

bool fetchImage(TMPI_V2Class& connection, Bytes pointers, MutableBytes image, std::size_t pduSize) {
  const Batching batching = batchingFor(pduSize);
  const std::optional<Runs> runs = runsWithin(pointers, image.size(), batching.longestRead());
  if (!runs || pduSize < kSmallestPdu) {
    return false;
  }
  // What is not read keeps the bytes that the image has.
  std::vector<std::uint8_t> data = gather(*runs, image);
  const ExchangeResult result = Operanden_LesenAustausch(connection, *runs, data, batching);
  ByteReader in{data};
  for (const pdu::Item& run : *runs) {
    ByteWriter::patching(image).bytesAt(run.first, in.bytes(run.count));
  }
  return succeeded(result);
}

bool storeImage(TMPI_V2Class& connection, Bytes pointers, Bytes image, std::size_t pduSize) {
  const Batching batching = batchingFor(pduSize);
  const std::optional<Runs> runs = runsWithin(pointers, image.size(), batching.longestWrite());
  return runs && pduSize >= kSmallestPdu &&
         succeeded(Operanden_SchreibenAustausch(connection, *runs, gather(*runs, image), batching));
}

}  // namespace tq4
