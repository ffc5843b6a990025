#include "pdu/mpi_parameters.h"

namespace tq4::pdu {

bool isSdb0(BlockId block) { return asText(block.subspan<1>()) == "B00000"; }

std::optional<MpiParameters> S7_MPIParameterAusSDBLesen(Bytes image) {
  constexpr std::size_t kBlockType = 5;
  constexpr std::uint8_t kSystemDataBlock = 0x0B;
  constexpr std::size_t kRecordsSize = 34;
  constexpr std::size_t kRecords = 36;
  constexpr std::uint16_t kMpiRecord = 0x1C03;  // every record begins with its length
  constexpr std::size_t kHighestAddress = 8;
  constexpr std::size_t kPlcAddress = 9;

  ByteReader in{image};
  if (in.u8At(kBlockType) != kSystemDataBlock) {
    return std::nullopt;
  }
  const std::size_t end = kRecords + in.u16At(kRecordsSize);
  for (std::size_t record = kRecords; record < end && in.u8At(record) != 0; record += in.u8At(record)) {
    if (in.u16At(record) == kMpiRecord) {
      const MpiParameters parameters{in.u8At(record + kHighestAddress), in.u8At(record + kPlcAddress)};
      return in.ok() ? std::optional{parameters} : std::nullopt;
    }
  }
  return std::nullopt;
}

}  // namespace tq4::pdu
