// The management services that a NetLink offers on its TCP connection.
#pragma once

#include <span>
#include <string_view>

#include "core/connection.h"
#include "tq4/mpi_v2/netlink_management.h"

namespace tq4::management {

// On the open connection.
int NetLink_GetFirmwareVersion(TMPI_V2Class& connection, std::span<char> version);
int NetLink_TCPIPUploadAusfuehren(TMPI_V2Class& connection, NETLINK_ALLE_PARAMETER_STRUCT& parameters);
int NetLink_DPDatenUploadAusfuehren(TMPI_V2Class& connection, NETLINK_ALLE_PARAMETER_STRUCT& parameters);
int NetLink_KonfigurationsDownloadAusfuehren(TMPI_V2Class& connection, const NETLINK_ALLE_PARAMETER_STRUCT& parameters,
                                             std::string_view fileName);

// On a connection of its own.
int NetLink_KonfigurationsUploadAusfuehren(TMPI_V2Class& connection, ByteWriter& image, std::string_view ipText);

}  // namespace tq4::management
