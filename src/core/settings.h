// What a host can set on a connection, and what it told the library when it opened and connected it.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "core/routing.h"
#include "support/ip_address.h"
#include "tq4/mpi_v2/bus_parameters.h"
#include "tq4/types.h"

namespace tq4 {

constexpr std::uint16_t kIsoOnTcpPort = 102;
constexpr std::uint16_t kNetLinkProPort = 7777;
constexpr std::uint16_t kShortestSerialTimeout = 2500;
constexpr NETLINKPRO_BUS_PARAM_STRUCT kDefaultBusParameters{.TSlot = 415,
                                                            .Max_Tsdr = 400,
                                                            .Min_Tsdr = 20,
                                                            .TSet = 12,
                                                            .Tqui = 0,
                                                            .Gap = 5,
                                                            .RetryLimit = 2,
                                                            .Ttr = 18176,
                                                            .Busprofil = 0,
                                                            .Baudrate = 2};

// The time-outs of the socket transports count microseconds, all others milliseconds.
struct Settings {
  std::uint8_t HoechsteStationsadresse = 126;
  std::uint8_t EigeneStationsadresse = 0;
  std::uint8_t AGAdresse = 2;
  MPI_DLL_ROUTING_STRUCT RoutingZiel = kNoRouting;
  std::string IPAdresseNetzwerkkartePC;  // empty: any card
  std::uint32_t BausteinStatusNichtBearbeitetTimeoutMs = 0;
  TQ4_PROGRESS_CALLBACK FortschrittsanzeigeCallBack = nullptr;
  bool ProtocolTypeForV5Functions = false;
  bool ReadDBCancelVar = false;

  // PC adapter, USB cable and Brenta serial line
  std::uint16_t ComNummer = 1;
  std::uint32_t Baudrate = 19200;
  std::uint32_t SekundaereBaudrate = 187500;
  std::uint16_t TimeOut_RS232 = kShortestSerialTimeout;
  std::uint16_t TimeOutZeichen_RS232 = 800;  // between the bytes of a frame

  // Brenta RFC 1006 line
  std::string IPAdresseBrentaRFC1006;
  int SlotNummerBrentaRFC1006 = 0;

  // ISO-on-TCP
  std::string IPAdresseZRT_RFC1006;
  std::uint16_t PortNummerZRT_RFC1006 = kIsoOnTcpPort;
  int SlotNummerZRT_RFC1006 = 2;
  int RackNummerZRT_RFC1006 = 0;
  std::uint8_t ZRTRFC1006_SSAP = 3;
  bool KommunikationAufS7_1200 = false;
  std::int32_t TimeOutLesen_ZRT_RFC1006 = 30000;
  std::int32_t TimeOutSchreiben_ZRT_RFC1006 = 1500;

  // NetLink
  std::string IPAdresseNetLink;
  std::uint8_t NetLink_SSAP = 20;
  bool NetLinkGigabitSleepAusfuehren = true;
  std::int32_t NetLinkTimeOutLesen = 30000;
  std::int32_t NetLinkTimeOutSchreiben = 1500;

  // NetLink PRO
  std::string IPAdresseNetLinkPro;
  std::uint16_t PortNummer_NetLinkPro = kNetLinkProPort;
  std::uint8_t NetLinkPro_SSAP = 3;
  bool AutomatischeBaudratenErkennungAus = false;
  NETLINKPRO_BUS_PARAM_STRUCT NetLinkProBusParameter = kDefaultBusParameters;
  std::int32_t NetLinkProTimeOutLesen = 30000;
  std::int32_t NetLinkProTimeOutSchreiben = 1500;

  // The address to which sockets are bound, all zero for any; none when the host's text is unusable.
  [[nodiscard]] std::optional<Ipv4Address> networkCard() const {
    return IPAdresseNetzwerkkartePC.empty() ? Ipv4Address{} : parseHostAddress(IPAdresseNetzwerkkartePC);
  }
};

}  // namespace tq4
