#include "transport/gateway/network/node_search.h"

#include <bit>
#include <utility>

#include "platform/clock.h"
#include "platform/packet_capture.h"
#include "support/text.h"
#include "support/utility.h"

namespace tq4::network {
namespace {

constexpr int kDeviceRefused = -2;
constexpr int kModeRefused = -3;
constexpr int kSearchNotSent = -4;
constexpr int kQueryNotSent = -5;

constexpr std::uint32_t kPauseAfterRequest = 1000;
constexpr std::uint32_t kPauseAfterQuery = 500;
// On a busy network the read time-out never passes.
constexpr std::chrono::seconds kLongestWait{10};

// What differs between DCP and SNAP.
struct Protocol {
  bool isProfinet;
  MacAddress everyone;
  void (*appendIdentify)(ByteWriter&);
  std::optional<NodeIdentity> (*parseIdentity)(Bytes);
  void (*appendSetIp)(ByteWriter&, const IpSettings&);
  bool (*confirmsSetIp)(Bytes);
};

constexpr Protocol kDcp{
    true, dcp::kAllDevices, dcp::appendIdentify, dcp::parseIdentity, dcp::appendSetIp, dcp::confirmsSetIp};
constexpr Protocol kSnap{
    false, snap::kAllStations, snap::appendIdentify, snap::parseIdentity, snap::appendSetIp, snap::confirmsSetIp};

class RawLink {
 public:
  explicit RawLink(const RawPort& port) : port_{port} {}

  int open() {
    using Result = platform::PacketCapture::OpenResult;
    switch (capture_.open(port_.device)) {
      case Result::Open: return 0;
      case Result::DeviceRefused: return kDeviceRefused;
      case Result::ModeRefused: return kModeRefused;
      case Result::NotLoaded: break;
    }
    return kRawEthernetFailed;
  }

  template <typename... Fields>
  bool send(const MacAddress& destination, void (*appendRequest)(ByteWriter&, const Fields&...),
            const Fields&... fields) {
    RequestFrame frame;
    appendRequest(frame.bytes(destination).bytes(port_.ownMac), fields...);
    return capture_.send(frame.written());
  }

  // The next frame for this PC, from anybody or from `sender`. Nothing after a silence or the deadline.
  std::optional<Bytes> receive(const platform::Deadline& deadline, const std::optional<MacAddress>& sender = {}) {
    const std::chrono::microseconds silence = port_.readTimeout.count() > 0 ? port_.readTimeout : kLongestWait;
    while (!deadline.expired()) {
      const auto frame = capture_.receive(std::min(silence, deadline.remaining()));
      if (!frame || (destinationOf(*frame) == port_.ownMac && (!sender || sourceOf(*frame) == *sender))) {
        return frame;
      }
    }
    return std::nullopt;
  }

 private:
  RawPort port_;
  platform::PacketCapture capture_;
};

void store(MAC_ERREICHBARE_TEILNEHMER_STRUCT& node, const IpSettings& settings) {
  copyText(node.ipAddress, toText(settings.address));
  copyText(node.subnetMask, toText(settings.subnetMask));
  copyText(node.gateway, toText(settings.gateway));
}

int search(RawLink& link, const Protocol& protocol, NodeList nodes, int& count) {
  count = 0;
  if (const int result = link.open(); result != 0) {
    return result;
  }
  if (!link.send(protocol.everyone, protocol.appendIdentify)) {
    return kSearchNotSent;
  }
  U_MyDelay(kPauseAfterRequest);

  const platform::Deadline deadline{kLongestWait};
  while (std::cmp_less(count, nodes.size())) {
    const auto frame = link.receive(deadline);
    if (!frame) {
      break;
    }
    if (const auto identity = protocol.parseIdentity(*frame)) {
      MAC_ERREICHBARE_TEILNEHMER_STRUCT& node = nodes[count++];
      if (identity->stationType) {
        copyText(node.stationType, *identity->stationType);
      }
      copyText(node.stationName, identity->stationName);
      std::copy_n(sourceOf(*frame).begin(), sizeof node.mac, node.mac);
      node.isProfinet = protocol.isProfinet ? 1 : 0;
      if (identity->ip) {
        store(node, *identity->ip);
      }
    }
  }
  return 0;
}

// False only when the query cannot be sent.
bool queryIpSettings(RawLink& link, MAC_ERREICHBARE_TEILNEHMER_STRUCT& node) {
  const auto mac = std::bit_cast<MacAddress>(node.mac);
  const platform::Deadline deadline{kLongestWait};
  if (!link.send(mac, snap::appendIpQuery)) {
    return false;
  }
  U_MyDelay(kPauseAfterQuery);
  while (const auto frame = link.receive(deadline, mac)) {
    if (const auto settings = snap::parseIpAnswer(*frame)) {
      store(node, *settings);
      break;
    }
  }
  return true;
}

int setIp(const RawPort& port, const Protocol& protocol, const MacAddress& target, const IpSettings& settings) {
  RawLink link{port};
  if (link.open() != 0 || !link.send(target, protocol.appendSetIp, settings)) {
    return kRawEthernetFailed;
  }
  U_MyDelay(kPauseAfterRequest);
  const platform::Deadline deadline{kLongestWait};
  while (const auto frame = link.receive(deadline, target)) {
    if (protocol.confirmsSetIp(*frame)) {
      return 0;
    }
  }
  return kRawEthernetFailed;
}

}  // namespace

int Netz_GetNetzwerkAdapter(std::span<MAC_NETADAPTER_STRUCT> devices, int& count) {
  count = 0;
  const auto found = platform::captureDevices();
  if (!found) {
    return kRawEthernetFailed;
  }
  for (const platform::CaptureDevice& device : std::span{*found}.first(std::min(found->size(), devices.size()))) {
    MAC_NETADAPTER_STRUCT& record = devices[count++];
    copyText(record.name, device.name);
    copyText(record.description, device.description);
  }
  return 0;
}

int Netz_ErreichbareTeilnehmer_PN(const RawPort& port, NodeList nodes, int& count) {
  RawLink link{port};
  return search(link, kDcp, nodes, count);
}

int Netz_ErreichbareTeilnehmer(const RawPort& port, NodeList nodes, int& count) {
  RawLink link{port};
  const int result = search(link, kSnap, nodes, count);
  for (MAC_ERREICHBARE_TEILNEHMER_STRUCT& node : nodes.first(count)) {
    if (!queryIpSettings(link, node)) {
      return kQueryNotSent;
    }
  }
  return result;
}

int Netz_IPDatenTemporaerSetzen_PN(const RawPort& port, const MacAddress& target, const IpSettings& settings) {
  return setIp(port, kDcp, target, settings);
}

int Netz_IPDatenTemporaerSetzen(const RawPort& port, const MacAddress& target, const IpSettings& settings) {
  return setIp(port, kSnap, target, settings);
}

}  // namespace tq4::network
