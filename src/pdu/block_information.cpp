#include "pdu/block_information.h"

namespace tq4::pdu {

std::optional<BlockInformation> parseBlockInformation(Bytes answer) {
  constexpr std::size_t kTypeAndNumber = 37;
  constexpr std::size_t kTimeStamps = 48;

  ByteReader in{answer};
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
