#include "pdu/block_information.h"

#include "pdu/data_part.h"

namespace tq4::pdu {

std::optional<BlockInformation> parseBlockInformation(Bytes answer) {
  // In the data part
  constexpr std::size_t kTypeAndNumber = 11;
  constexpr std::size_t kTimeStamps = 22;

  const std::optional<DataPart> data = dataPartOf(answer);
  if (!data) {
    return std::nullopt;
  }
  ByteReader in{data->payload()};
  BlockInformation block{};
  in.intoAt(kTypeAndNumber, block.typeAndNumber);
  in.skip(kTimeStamps);
  in.into(block.codeTimeStamp);
  in.into(block.interfaceTimeStamp);
  for (std::uint16_t& length : block.lengths) {
    length = in.u16();
  }
  return in.ok() ? std::optional{block} : std::nullopt;
}

}  // namespace tq4::pdu
