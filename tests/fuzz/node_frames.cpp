#include "transport/gateway/network/node_frames.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const tq4::Bytes frame{data, size};
  tq4::sourceOf(frame);
  tq4::dcp::parseIdentity(frame);
  tq4::dcp::confirmsSetIp(frame);
  tq4::snap::parseIdentity(frame);
  tq4::snap::parseIpAnswer(frame);
  tq4::snap::confirmsSetIp(frame);
  return 0;
}
