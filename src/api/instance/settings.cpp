#include "tq4/mpi_v2/settings.h"

#include <algorithm>
#include <string_view>

#include "api/guard.h"
#include "support/ip_address.h"

using namespace tq4;
using namespace tq4::api;

namespace {

constexpr std::size_t kLongestIpText = 101;

template <class Field, class Value>
bool set(int id, Field Settings::*field, const Value& value) {
  return withConnection(id, false, [&](Settings& settings) {
    settings.*field = value;
    return true;
  });
}

template <class Result, class Field>
Result get(int id, Field Settings::*field, Result unknown) {
  return withConnection(id, unknown, [&](const Settings& settings) { return settings.*field; });
}

TQ4_LONG setTimeout(int id, std::int32_t Settings::*timeout, TQ4_LONG microseconds) {
  if (microseconds > 0) {
    set(id, timeout, microseconds);
  }
  return get<TQ4_LONG>(id, timeout, kUnknownId);
}

}  // namespace

TQ4_LONG MPI_V2_SetTimeOutLesen_ZRT_RFC1006(int id, TQ4_LONG microseconds) {
  return setTimeout(id, &Settings::TimeOutLesen_ZRT_RFC1006, microseconds);
}

TQ4_LONG MPI_V2_SetTimeOutSchreiben_ZRT_RFC1006(int id, TQ4_LONG microseconds) {
  return setTimeout(id, &Settings::TimeOutSchreiben_ZRT_RFC1006, microseconds);
}

TQ4_LONG MPI_V2_SetNetLinkTimeOutLesen(int id, TQ4_LONG microseconds) {
  return setTimeout(id, &Settings::NetLinkTimeOutLesen, microseconds);
}

TQ4_LONG MPI_V2_SetNetLinkTimeOutSchreiben(int id, TQ4_LONG microseconds) {
  return setTimeout(id, &Settings::NetLinkTimeOutSchreiben, microseconds);
}

TQ4_LONG MPI_V2_SetNetLinkProTimeOutLesen(int id, TQ4_LONG microseconds) {
  return setTimeout(id, &Settings::NetLinkProTimeOutLesen, microseconds);
}

TQ4_LONG MPI_V2_SetNetLinkProTimeOutSchreiben(int id, TQ4_LONG microseconds) {
  return setTimeout(id, &Settings::NetLinkProTimeOutSchreiben, microseconds);
}

bool MPI_V2_SetTimeOut_RS232(int id, unsigned short milliseconds) {
  constexpr unsigned short kShortestAccepted = 200;
  return milliseconds >= kShortestAccepted &&
         set(id, &Settings::TimeOut_RS232, std::max(milliseconds, kShortestSerialTimeout));
}

bool MPI_V2_GetTimeOut_RS232(int id, unsigned short* milliseconds) {
  if (milliseconds == nullptr) {
    return false;
  }
  *milliseconds = get<unsigned short>(id, &Settings::TimeOut_RS232, 0);
  return *milliseconds != 0;
}

bool MPI_V2_SetRS232SekundaereBaudrate(int id, int baud) {
  return (baud == 19200 || baud == 187500) && set(id, &Settings::SekundaereBaudrate, baud);
}

int MPI_V2_GetRS232SekundaereBaudrate(int id) { return get(id, &Settings::SekundaereBaudrate, -1); }

bool MPI_V2_SetPortNummerZRT_RFC1006(int id, unsigned short port) {
  return set(id, &Settings::PortNummerZRT_RFC1006, port);
}

unsigned short MPI_V2_GetPortNummerZRT_RFC1006(int id) {
  return get<unsigned short>(id, &Settings::PortNummerZRT_RFC1006, 0x8000);
}

unsigned short MPI_V2_GetStdPortNummerZRT_RFC1006() { return kIsoOnTcpPort; }

bool MPI_V2_SetPortNummer_NetLinkPro(int id, unsigned short port) {
  return set(id, &Settings::PortNummer_NetLinkPro, port);
}

unsigned short MPI_V2_GetPortNummer_NetLinkPro(int id) {
  return get<unsigned short>(id, &Settings::PortNummer_NetLinkPro, 0x8000);
}

unsigned short MPI_V2_GetStdPortNummer_NetLinkPro() { return kNetLinkProPort; }

bool MPI_V2_SetIPAdresseNetzwerkkartePC(int id, char* ip) {
  return ip != nullptr && std::string_view{ip}.size() <= kLongestIpText && parseHostAddress(ip) &&
         set(id, &Settings::IPAdresseNetzwerkkartePC, ip);
}

bool MPI_V2_ResetIPAdresseNetzwerkkartePC(int id) { return set(id, &Settings::IPAdresseNetzwerkkartePC, ""); }

short MPI_V2_KommunikationAufS7_1200Umstellen(int id) {
  return set(id, &Settings::KommunikationAufS7_1200, true) ? 1 : kUnknownId;
}

bool MPI_V2_SetIPAdresseBrentaRFC1006(int id, char* ip) {
  return ip != nullptr && withConnection(id, false, [&](Settings& settings) {
           IPAdresseNormieren(ip);
           const bool fits = std::string_view{ip}.size() <= kLongestIpText;
           if (fits) {
             settings.IPAdresseBrentaRFC1006 = ip;
           }
           return fits;
         });
}

bool MPI_V2_SetSlotNummerBrentaRFC1006(int id, int slot) { return set(id, &Settings::SlotNummerBrentaRFC1006, slot); }

bool MPI_V2_SetNetLink_SSAP(int id, unsigned char sap) { return set(id, &Settings::NetLink_SSAP, sap); }

bool MPI_V2_SetNetLinkPro_SSAP(int id, unsigned char sap) { return set(id, &Settings::NetLinkPro_SSAP, sap); }

bool MPI_V2_SetZRTRFC1006_SSAP(int id, unsigned char sap) { return set(id, &Settings::ZRTRFC1006_SSAP, sap); }

void MPI_V2_SetNetLinkGigabitSleepAusfuehren(int id, unsigned char on) {
  set(id, &Settings::NetLinkGigabitSleepAusfuehren, on != 0);
}

bool MPI_V2_NetLinkPro_SetAutomatischeBaudratenErkennung(int id, bool on) {
  return set(id, &Settings::AutomatischeBaudratenErkennungAus, !on);
}

bool MPI_V2_KELVANO_NetLinkPro_SetAutoBaudErkennung(int id, unsigned char on) {
  return MPI_V2_NetLinkPro_SetAutomatischeBaudratenErkennung(id, on != 0);
}

bool MPI_V2_SetBausteinStatusNichtBearbeitetTimeoutMs(int id, TQ4_ULONG milliseconds) {
  return set(id, &Settings::BausteinStatusNichtBearbeitetTimeoutMs, milliseconds);
}

bool MPI_V2_ResetBausteinStatusNichtBearbeitetTimeoutMs(int id) {
  return MPI_V2_SetBausteinStatusNichtBearbeitetTimeoutMs(id, 0);
}

int MPI_V2_SetReadDBCancelVar(int id, bool cancel) {
  return set(id, &Settings::ReadDBCancelVar, cancel) ? 0 : kUnknownId;
}

void MPI_V2_MPI_CallBackFortschrittsanzeigeDisablen(int id) {
  set(id, &Settings::FortschrittsanzeigeCallBack, nullptr);
}
