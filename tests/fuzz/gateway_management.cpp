// Arbitrary bytes as every management reply of both gateway families, and as a configuration image.
#include <cstdlib>
#include <cstring>
#include <vector>

#include "transport/gateway/management/netlink_data.h"
#include "transport/gateway/management/netlink_discovery.h"
#include "transport/gateway/management/netlink_pro_messages.h"

namespace {

using namespace tq4;
using namespace tq4::management;

void require(bool condition) {
  if (!condition) {
    std::abort();
  }
}

template <class... Fields>
bool terminated(const Fields&... fields) {
  return ((std::memchr(fields, 0, sizeof fields) != nullptr) && ...);
}

void asNetLinkProReply(Bytes reply) {
  NETLINKPRO_TCP_PARAMETER_STRUCT record{};
  refusalIn(reply);
  describesAnother(reply, record);
  if (NetLinkPro_TCPParameterAntwortZerlegen(record, reply)) {
    require(terminated(record.text1, record.text2, record.text3) && !describesAnother(reply, record));
  }
  NETLINKPRO_FIRMWARE_PARAMETER_STRUCT firmware;
  std::memset(&firmware, 'x', sizeof firmware);
  if (NetLinkPro_FirmwareAntwortZerlegen(firmware, reply)) {
    require(terminated(firmware.headings[0], firmware.headings[2], firmware.texts[0], firmware.texts[6],
                       firmware.lastText));
  }
}

// Short inputs are filled up, or hardly any would pass for an image.
void asImage(Bytes bytes) {
  constexpr std::size_t kSmallestImage = 4914;

  std::vector<std::uint8_t> image{bytes.begin(), bytes.end()};
  image.resize(std::max(image.size(), kSmallestImage - 1 + bytes.size() % 3));
  if (const auto parts = completeImage(image, {"", "10.0.0.1", "255.0.0.0", "0.0.0.0"})) {
    require(ByteBuffer<50>{parts->head}.bytes(parts->tableHead).size() == 50);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const Bytes bytes{data, size};
  NETLINK_ALLE_PARAMETER_STRUCT parameters{};
  parseDiscoveryReply(bytes);
  require(firmwareVersionIn(bytes).size() <= size);
  takeTcpIpData(bytes, parameters);
  takeBusData(bytes, parameters);
  asNetLinkProReply(bytes);
  asImage(bytes);
  return 0;
}
