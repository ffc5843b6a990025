#include "transport/gateway/netlink/netlink.h"

#include "fuzz/gateway.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static tq4::test::FuzzedGateway gateway{1099, tq4::netLinkServices(), tq4::NetLink_VerbindungAufbauen};
  gateway.run({data, size});
  return 0;
}
