#include "transport/gateway/netlink_pro/netlink_pro.h"

#include "fuzz/gateway.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static tq4::test::FuzzedGateway gateway{7777, tq4::netlink_pro::netLinkProServices(),
                                          tq4::netlink_pro::NetLinkPro_VerbindungAufbauen};
  gateway.run({data, size});
  return 0;
}
