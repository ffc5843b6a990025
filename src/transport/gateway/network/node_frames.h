// The raw Ethernet frames that find nodes and give them IP data. A parser gives nothing for any other frame, and for
// one that is shorter than it claims; whom a frame is from and for is the caller's business.
#pragma once

#include <optional>
#include <string>

#include "platform/adapters.h"
#include "support/bytes.h"
#include "support/ip_address.h"

namespace tq4::network {

using platform::MacAddress;

struct IpSettings {
  Ipv4Address address;
  Ipv4Address subnetMask;
  Ipv4Address gateway;
};

struct NodeIdentity {
  std::optional<std::string> stationType;  // nothing when a PROFINET device names no vendor
  std::string stationName;
  std::optional<IpSettings> ip;
};

MacAddress destinationOf(Bytes frame);
MacAddress sourceOf(Bytes frame);

// The requests are appended to a frame that holds its two addresses already.
using RequestFrame = ByteBuffer<48>;

// PROFINET's Discovery and Configuration Protocol.
namespace dcp {

constexpr MacAddress kAllDevices{0x01, 0x0E, 0xCF, 0x00, 0x00, 0x00};

void appendIdentify(ByteWriter& frame);
std::optional<NodeIdentity> parseIdentity(Bytes frame);

void appendSetIp(ByteWriter& frame, const IpSettings& settings);
bool confirmsSetIp(Bytes frame);

}  // namespace dcp

// The LLC/SNAP protocol of the stations from before PROFINET.
namespace snap {

constexpr MacAddress kAllStations{0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};

void appendIdentify(ByteWriter& frame);
// Without IP data; those take a query of their own.
std::optional<NodeIdentity> parseIdentity(Bytes frame);

void appendIpQuery(ByteWriter& frame);
std::optional<IpSettings> parseIpAnswer(Bytes frame);

void appendSetIp(ByteWriter& frame, const IpSettings& settings);
bool confirmsSetIp(Bytes frame);

}  // namespace snap

}  // namespace tq4::network
