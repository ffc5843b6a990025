#include "pdu/mpi_parameters.h"
#include "pdu/block_image.h"
#include "pdu/block_names.h"

namespace tq4::pdu {

bool isSdb0(BlockId block) { return asText(block.subspan<1>()) == "B00000"; }

std::optional<MpiParameters> S7_MPIParameterAusSDBLesen(Bytes sdb) {
  constexpr std::uint16_t kMpiRecord = 0x1C03;  // every record begins with its length
  constexpr std::size_t kHighestAddress = 8;
  constexpr std::size_t kPlcAddress = 9;

  ByteReader in{sdb};
  if (static_cast<BlockType>(in.u8At(image::kBlockId)) != BlockType::SDB) {
    return std::nullopt;
  }
  // The records end with the code, or with the image where that is shorter than its head says.
  const Bytes behindHead = sdb.subspan(std::min(sdb.size(), image::kHeadSize));
  ByteReader records{behindHead.first(std::min<std::size_t>(behindHead.size(), in.u16At(image::kCodeLength)))};
  for (std::size_t record = 0; records.has(record, 1) && records.u8At(record) != 0; record += records.u8At(record)) {
    if (records.u16At(record) == kMpiRecord) {
      const MpiParameters parameters{records.u8At(record + kHighestAddress), records.u8At(record + kPlcAddress)};
      return records.ok() ? std::optional{parameters} : std::nullopt;
    }
  }
  return std::nullopt;
}

}  // namespace tq4::pdu
