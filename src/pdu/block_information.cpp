#include "pdu/block_information.h"

namespace tq4::pdu {

std::optional<BlockInformation> parseBlockInformation(Bytes answer) {
  constexpr std::size_t kTypeAndNumber = 37;
  constexpr std::size_t kTimeStamps = 48;

  ByteReader in{answer};
  BlockInformation block{};
  ByteWriter{block.typeAndNumber}.bytes(in.bytesAt(kTypeAndNumber, block.typeAndNumber.size()));
  in.skip(kTimeStamps);
  ByteWriter{block.codeTimeStamp}.bytes(in.bytes(block.codeTimeStamp.size()));
  ByteWriter{block.interfaceTimeStamp}.bytes(in.bytes(block.interfaceTimeStamp.size()));
  for (std::uint16_t& length : block.lengths) {
    length = in.u16();
  }
  return in.ok() ? std::optional{block} : std::nullopt;
}

}  // namespace tq4::pdu
