#include "pdu/jobs.h"

#include <limits>

#include "pdu/data_part.h"

namespace tq4::pdu {

bool finishJobRequest(ByteWriter& request, std::size_t parameterLength, std::size_t expectedLength) {
  if (!request.ok() || expectedLength > std::numeric_limits<std::uint16_t>::max()) {
    return false;
  }
  const MutableBytes pdu = request.written().subspan(kAdapterHeadSize);
  ByteWriter::patching(pdu)
      .u16At(kDataLength, pdu.size() - kUserdataHeaderSize)
      .u16At(kPayloadLength, pdu.size() - kPayload)
      .u16At(kJobParameterLength, parameterLength)
      .u16At(kJobDataLength, pdu.size() - kJobParameter - parameterLength)
      .u16At(kExpectedLength, expectedLength);
  return true;
}

std::optional<std::size_t> jobPduOffset(Bytes answer) {
  // PC adapter, NetLink PRO, NetLink, all others
  for (const std::size_t offset : {6U, 3U, 2U, 0U}) {
    if (isPush(ByteReader{answer}.from(offset), kAnyProgramFunction)) {
      return offset;
    }
  }
  return std::nullopt;
}

std::optional<Bytes> jobDataAt(Bytes answer, std::size_t dataPart) {
  constexpr std::size_t kAnnounced = kPayloadLength - kReturnCode;
  constexpr std::size_t kPayloadStart = kPayload - kReturnCode;

  ByteReader part{ByteReader{answer}.from(dataPart)};
  const std::size_t announced = part.u16At(kAnnounced);
  const std::optional<Bytes> payload = announcedData(part.from(kPayloadStart), announced);
  ByteReader job{payload.value_or(Bytes{})};
  const std::size_t jobData = job.u16At(kJobDataLength - kPayload);
  const std::optional<Bytes> data = announcedData(job.from(kPushData - kPayload), jobData);
  return part.ok() && job.ok() && payload ? data : std::nullopt;
}

std::optional<std::uint32_t> readValue(ByteReader& in, std::size_t length) {
  if (length > in.remaining() || (length != 1 && length != 2 && length != 4)) {
    return std::nullopt;
  }
  return bigEndian(in.bytes(length));
}

}  // namespace tq4::pdu
