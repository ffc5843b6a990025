#include "api/guard.h"
#include "api/outputs.h"
#include "tq4/mpi_v2/connection.h"
#include "transport/gateway/management/netlink_configuration.h"
#include "transport/gateway/management/netlink_discovery.h"
#include "transport/gateway/management/netlink_pro_management.h"
#include "transport/gateway/management/netlink_pro_messages.h"
#include "transport/gateway/management/parameter_file.h"

using namespace tq4;
using namespace tq4::api;
using namespace tq4::management;
using std::chrono::microseconds;

static_assert(sizeof(NETLINK_ALLE_PARAMETER_STRUCT) == 136);
static_assert(sizeof(NETLINKPRO_TCP_PARAMETER_STRUCT) == 80);
static_assert(sizeof(NETLINKPRO_FIRMWARE_PARAMETER_STRUCT) == 1019);

namespace {

using Pointers = std::initializer_list<const void*>;

constexpr int kWrongTransport = 541;
constexpr std::size_t kVersionSize = 256;

template <class Work>
int proBroadcast(int id, Pointers required, Work work) {
  return service(id, required, [&](const TMPI_V2Class& connection) {
    return connection.UebertragungsWeg == TQ4_NETLINK_PRO ? work(connection) : kWrongTransport;
  });
}

// Normalises `ip`, if there is one.
template <class Work>
TQ4_ULONG netLinkService(int id, char* ip, Pointers required, Work work) {
  return static_cast<TQ4_ULONG>(service(id, required, [&](TMPI_V2Class& connection) {
    IPAdresseNormieren(ip);
    return connection.UebertragungsWeg == TQ4_NETLINK ? work(connection) : kWrongTransport;
  }));
}

// A search's count is 0 whatever else fails, unless it is the id.
void clearCount(int id, int* count) {
  if (count != nullptr && findInstance(id) != nullptr) {
    *count = 0;
  }
}

struct GatewayList {
  char** ips;
  TQ4_ULONG* deviceIds;
  char** names;
  unsigned char** extraBytes;  // null when the host has not asked for them
  int* count;

  [[nodiscard]] bool append(const NetLinkIdentity& gateway) const {
    const int index = *count;
    if (anyNull(ips[index], names[index]) || (extraBytes != nullptr && extraBytes[index] == nullptr)) {
      return false;
    }
    putText(ips[index], toText(gateway.address));
    deviceIds[index] = gateway.deviceId;
    putText(names[index], gateway.name);
    if (extraBytes != nullptr) {
      std::copy(gateway.extraBytes.begin(), gateway.extraBytes.end(), extraBytes[index]);
    }
    ++*count;
    return true;
  }
};

template <class Search>
TQ4_ULONG findNetLinks(int id, Pointers required, const GatewayList& list, Search search, int sendTimeout) {
  clearCount(id, list.count);
  return netLinkService(id, nullptr, required, [&](const TMPI_V2Class& connection) -> int {
    std::vector<NetLinkIdentity> found;
    const int result = search(connection, found, microseconds{sendTimeout});
    for (const NetLinkIdentity& gateway : found) {
      if (!list.append(gateway)) {
        return errors::kBadArgument;
      }
    }
    return result;
  });
}

}  // namespace

TQ4_ULONG MPI_V2_NetLink_FindNetLink(int id, char** ips, TQ4_ULONG* deviceIds, char** names, int* count,
                                     int sendTimeout, int /*unused*/) {
  return findNetLinks(id, {ips, deviceIds, names, count}, {ips, deviceIds, names, nullptr, count}, NetLink_FindNetLink,
                      sendTimeout);
}

TQ4_ULONG MPI_V2_NetLink_FindNetLink_NL50(int id, char** ips, TQ4_ULONG* deviceIds, char** names,
                                          unsigned char** extraBytes, int* count, int sendTimeout, int /*unused*/) {
  return findNetLinks(id, {ips, deviceIds, names, extraBytes, count}, {ips, deviceIds, names, extraBytes, count},
                      NetLink_FindNetLink_NL50, sendTimeout);
}

TQ4_ULONG MPI_V2_NetLink_SetIPAdresseImRAM(int id, char* ip, TQ4_ULONG deviceId, int sendTimeout, int receiveTimeout) {
  return netLinkService(id, ip, {ip}, [&](const TMPI_V2Class& connection) -> int {
    const std::optional<Ipv4Address> address = parseIpAddress(ip);
    if (!address) {
      return errors::kBadArgument;
    }
    return NetLink_SetIPAdresseImRAM(connection, *address, deviceId,
                                     {microseconds{sendTimeout}, microseconds{receiveTimeout}});
  });
}

TQ4_ULONG MPI_V2_NetLink_SetIPAdresseImRAM_NL50(int id, char* ip, TQ4_ULONG deviceId, char* name,
                                                unsigned char* extraBytes, int sendTimeout, int receiveTimeout) {
  return netLinkService(id, ip, {ip, name, extraBytes}, [&](const TMPI_V2Class& connection) -> int {
    const std::optional<Ipv4Address> address = parseIpAddress(ip);
    if (!address) {
      return errors::kBadArgument;
    }
    NetLinkIdentity gateway{.address = *address, .deviceId = deviceId, .name = name};
    std::copy_n(extraBytes, gateway.extraBytes.size(), gateway.extraBytes.begin());
    return NetLink_SetIPAdresseImRAM_NL50(connection, gateway,
                                          {microseconds{sendTimeout}, microseconds{receiveTimeout}});
  });
}

TQ4_ULONG MPI_V2_NetLink_GetFirmwareVersion(int id, char* version, char* ip) {
  return netLinkService(id, ip, {version}, [&](TMPI_V2Class& connection) {
    return NetLink_GetFirmwareVersion(connection, {version, kVersionSize});
  });
}

TQ4_ULONG MPI_V2_NetLink_TCPIPUploadAusfuehren(int id, NETLINK_ALLE_PARAMETER_STRUCT* parameters, char* ip) {
  return netLinkService(id, ip, {parameters}, [&](TMPI_V2Class& connection) {
    return NetLink_TCPIPUploadAusfuehren(connection, *parameters);
  });
}

TQ4_ULONG MPI_V2_NetLink_DPDatenUploadAusfuehren(int id, NETLINK_ALLE_PARAMETER_STRUCT* parameters, char* ip) {
  return netLinkService(id, ip, {parameters}, [&](TMPI_V2Class& connection) {
    return NetLink_DPDatenUploadAusfuehren(connection, *parameters);
  });
}

TQ4_ULONG MPI_V2_NetLink_KonfigurationsDownloadAusfuehren(int id, NETLINK_ALLE_PARAMETER_STRUCT* parameters, char* file,
                                                          char* ip) {
  return netLinkService(id, ip, {parameters, file}, [&](TMPI_V2Class& connection) {
    return NetLink_KonfigurationsDownloadAusfuehren(connection, *parameters, file);
  });
}

TQ4_ULONG MPI_V2_NetLink_KonfigurationsUploadAusfuehren(int id, unsigned char* image, TQ4_ULONG* length, char* ip) {
  return netLinkService(id, ip, {image, length, ip}, [&](TMPI_V2Class& connection) {
    return answerInto(image, TQ4_NETLINK_LARGEST_IMAGE, length,
                      [&](ByteWriter& out) { return NetLink_KonfigurationsUploadAusfuehren(connection, out, ip); });
  });
}

bool MPI_V2_NetLinkParamStructInDateiAblegen(char* file, NETLINK_ALLE_PARAMETER_STRUCT* parameters) {
  return !anyNull(file, parameters) && guarded(false, [&] { return writeNetLinkParameters(file, *parameters); });
}

bool MPI_V2_NetLinkParamStructAusDateiLesen(char* file, NETLINK_ALLE_PARAMETER_STRUCT* parameters) {
  return !anyNull(file, parameters) && guarded(false, [&] { return readNetLinkParameters(file, *parameters); });
}

bool MPI_V2_NetLinkPro_NetLinkProTCPParamStructKopieren(int id, NETLINKPRO_TCP_PARAMETER_STRUCT* destination,
                                                        NETLINKPRO_TCP_PARAMETER_STRUCT* source) {
  return withConnection(id, false, [&](const TMPI_V2Class& /*connection*/) {
    if (anyNull(destination, source)) {
      return false;
    }
    NetLinkPro_NetLinkProTCPParamStructKopieren(*destination, *source);
    return true;
  });
}

int MPI_V2_NetLinkPro_FindNetLink(int id, NETLINKPRO_TCP_PARAMETER_STRUCT** records, int* count, int capacity,
                                  int sendTimeout, int /*unused*/) {
  clearCount(id, count);
  return proBroadcast(id, {records, count}, [&](const TMPI_V2Class& connection) -> int {
    std::vector<NETLINKPRO_TCP_PARAMETER_STRUCT> found;
    const int result = NetLinkPro_FindNetLink(connection, found, capacity, microseconds{sendTimeout});
    for (const NETLINKPRO_TCP_PARAMETER_STRUCT& record : found) {
      if (records[*count] == nullptr) {
        return errors::kBadArgument;
      }
      *records[(*count)++] = record;
    }
    return result;
  });
}

int MPI_V2_NetLinkPro_NetLinkParametrieren_UDP(int id, NETLINKPRO_TCP_PARAMETER_STRUCT* record, int sendTimeout,
                                               int /*unused*/) {
  return proBroadcast(id, {record}, [&](const TMPI_V2Class& connection) {
    return NetLinkPro_NetLinkParametrieren_UDP(connection, *record, microseconds{sendTimeout});
  });
}

int MPI_V2_NetLinkPro_NetLinkPasswortSetzen_UDP(int id, char* ip, char* oldPassword, char* newPassword,
                                                bool useDefault) {
  return proBroadcast(id, {ip, useDefault ? "" : oldPassword, newPassword}, [&](const TMPI_V2Class& connection) {
    const auto given = useDefault ? std::nullopt : std::optional<std::string_view>{oldPassword};
    return NetLinkPro_NetLinkPasswortSetzen_UDP(connection, ip, given, newPassword);
  });
}

int MPI_V2_NetLinkPro_NetLinkTCPParameterLesen_TCP(int id, char* ip, NETLINKPRO_TCP_PARAMETER_STRUCT* record) {
  return service(id, {ip, record}, [&](TMPI_V2Class& connection) {
    return NetLinkPro_NetLinkTCPParameterLesen_TCP(connection, ip, *record);
  });
}

int MPI_V2_NetLinkPro_NetLinkParametrieren_TCP(int id, char* ip, NETLINKPRO_TCP_PARAMETER_STRUCT* record,
                                               bool* timeExpired) {
  return service(id, {ip, record, timeExpired}, [&](TMPI_V2Class& connection) {
    return NetLinkPro_NetLinkParametrieren_TCP(connection, ip, *record, *timeExpired);
  });
}

int MPI_V2_NetLinkPro_NetLinkPasswortSetzen_TCP(int id, char* ip, char* oldPassword, char* newPassword) {
  return service(id, {ip, oldPassword, newPassword}, [&](TMPI_V2Class& connection) {
    return NetLinkPro_NetLinkPasswortSetzen_TCP(connection, ip, oldPassword, newPassword);
  });
}

int MPI_V2_NetLinkPro_NetLinkReset_TCP(int id, char* ip) {
  return service(id, {ip}, [&](TMPI_V2Class& connection) { return NetLinkPro_NetLinkReset_TCP(connection, ip); });
}

int MPI_V2_NetLinkPro_NetLinkFirmwareDatenLesen_TCP(int id, char* ip, NETLINKPRO_FIRMWARE_PARAMETER_STRUCT* firmware) {
  return service(id, {ip, firmware}, [&](TMPI_V2Class& connection) {
    return NetLinkPro_NetLinkFirmwareDatenLesen_TCP(connection, ip, *firmware);
  });
}
