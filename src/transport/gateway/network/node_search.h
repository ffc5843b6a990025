// Finds nodes on the local Ethernet and gives them IP data. The public header explains the results.
#pragma once

#include <chrono>
#include <span>

#include "tq4/mpi_v2/network.h"
#include "transport/gateway/network/node_frames.h"

namespace tq4::network {

constexpr int kRawEthernetFailed = -1;

// Where the frames leave the PC.
struct RawPort {
  const char* device;
  MacAddress ownMac;
  std::chrono::milliseconds readTimeout;  // a silence that long ends a wait; below 1, none does
};

using NodeList = std::span<MAC_ERREICHBARE_TEILNEHMER_STRUCT>;

int Netz_GetNetzwerkAdapter(std::span<MAC_NETADAPTER_STRUCT> devices, int& count);

int Netz_ErreichbareTeilnehmer_PN(const RawPort& port, NodeList nodes, int& count);
int Netz_ErreichbareTeilnehmer(const RawPort& port, NodeList nodes, int& count);

int Netz_IPDatenTemporaerSetzen_PN(const RawPort& port, const MacAddress& target, const IpSettings& settings);
int Netz_IPDatenTemporaerSetzen(const RawPort& port, const MacAddress& target, const IpSettings& settings);

}  // namespace tq4::network
