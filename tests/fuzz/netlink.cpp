#include "transport/gateway/netlink/netlink.h"

#include "fuzz/gateway.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static tq4::test::FuzzedGateway gateway{1099, tq4::netlink::netLinkServices(),
                                          tq4::netlink::NetLink_VerbindungAufbauen};
  gateway.run({data, size});
  return 0;
}
