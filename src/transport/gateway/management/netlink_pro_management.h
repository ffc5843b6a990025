// Finding and setting up NetLink PRO gateways, by broadcast or on a TCP connection that lasts for one exchange.
#pragma once

#include <chrono>
#include <optional>
#include <string_view>
#include <vector>

#include "core/connection.h"
#include "tq4/mpi_v2/netlink_pro_management.h"

namespace tq4::management {

// The one that the library was built with; empty when none was given.
std::string_view netLinkProDefaultPassword();

int NetLinkPro_FindNetLink(const TMPI_V2Class& connection, std::vector<NETLINKPRO_TCP_PARAMETER_STRUCT>& found,
                           int capacity, std::chrono::microseconds sendTimeout);
int NetLinkPro_NetLinkParametrieren_UDP(const TMPI_V2Class& connection, const NETLINKPRO_TCP_PARAMETER_STRUCT& record,
                                        std::chrono::microseconds sendTimeout);
// Without an old password, the default one is sent.
int NetLinkPro_NetLinkPasswortSetzen_UDP(const TMPI_V2Class& connection, std::string_view ipText,
                                         std::optional<std::string_view> oldPassword, std::string_view newPassword);

int NetLinkPro_NetLinkTCPParameterLesen_TCP(TMPI_V2Class& connection, std::string_view ipText,
                                            NETLINKPRO_TCP_PARAMETER_STRUCT& record);
int NetLinkPro_NetLinkParametrieren_TCP(TMPI_V2Class& connection, std::string_view ipText,
                                        const NETLINKPRO_TCP_PARAMETER_STRUCT& record, bool& timeExpired);
int NetLinkPro_NetLinkPasswortSetzen_TCP(TMPI_V2Class& connection, std::string_view ipText,
                                         std::string_view oldPassword, std::string_view newPassword);
int NetLinkPro_NetLinkReset_TCP(TMPI_V2Class& connection, std::string_view ipText);
int NetLinkPro_NetLinkFirmwareDatenLesen_TCP(TMPI_V2Class& connection, std::string_view ipText,
                                             NETLINKPRO_FIRMWARE_PARAMETER_STRUCT& firmware);

}  // namespace tq4::management
