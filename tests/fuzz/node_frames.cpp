#include "transport/gateway/network/node_frames.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const tq4::Bytes frame{data, size};
  tq4::network::sourceOf(frame);
  tq4::network::dcp::parseIdentity(frame);
  tq4::network::dcp::confirmsSetIp(frame);
  tq4::network::snap::parseIdentity(frame);
  tq4::network::snap::parseIpAnswer(frame);
  tq4::network::snap::confirmsSetIp(frame);
  return 0;
}
