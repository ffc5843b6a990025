// A NetLink's settings as it reports them and as they stand in its configuration image. Numbers are little-endian, and
// so are addresses: the last part of the dotted text comes first.
#pragma once

#include <optional>
#include <string_view>

#include "support/bytes.h"
#include "tq4/mpi_v2/netlink_management.h"

namespace tq4::management {

// These take the payload of a reply. False, with the record untouched, when it is too short.
std::string_view firmwareVersionIn(Bytes payload);
bool takeTcpIpData(Bytes payload, NETLINK_ALLE_PARAMETER_STRUCT& parameters);
bool takeBusData(Bytes payload, NETLINK_ALLE_PARAMETER_STRUCT& parameters);

// What a download sends of an image.
struct ConfigurationParts {
  Bytes head;
  Bytes tableHead;
  Bytes content;  // begins with the head again
};

// Puts the parameters and the checksum into the image. None when an IP text is no address, or the bytes are no image.
std::optional<ConfigurationParts> completeImage(MutableBytes image, const NETLINK_ALLE_PARAMETER_STRUCT& parameters);

}  // namespace tq4::management
