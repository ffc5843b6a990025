/* The PC's network adapters, ping, and the search for nodes by raw Ethernet frames.
 *
 * Where a function takes a connection id, any existing connection will do; it is neither used nor changed. IP texts
 * are dotted and decimal (".010" is 10), and a buffer for one holds 16 characters. A MAC address is 6 bytes. */
#ifndef TQ4_MPI_V2_NETWORK_H
#define TQ4_MPI_V2_NETWORK_H

#include "tq4/types.h"

/* A list that comes without a capacity ends after this many entries. */
constexpr int TQ4_MAX_NETWORK_ENTRIES = 256;

/* ---- Adapters, as the operating system knows them. ----
 * The name is a GUID in braces on Windows and the interface name on Linux. Loopback is left out, and an adapter
 * without an address has "0.0.0.0". Buffers for a name or a description hold 355 characters. All these functions are
 * false for an unknown id, for a null pointer, and when the system gives no adapter list. */

struct MPI_DLL_NETZWERK_ADAPTER_STRUCT {
  char name[355];
  char description[355];
  char ipAddress[16];
};

/* One record for each address of each adapter. `records` holds pointers to the host's records, TQ4_MAX_NETWORK_ENTRIES
 * of them unless a null pointer ends it earlier. True when at least one was filled. */
TQ4_API bool MPI_V2_MAC_GetNetAdapterImPC(int id, MPI_DLL_NETZWERK_ADAPTER_STRUCT** records, int* count);

/* The first address of the adapter; `name` may also be that of its capture device. False, and empty, without one. */
TQ4_API bool MPI_V2_MAC_GetIPAdresseVonNetAdapter(int id, char* name, char* ipAddress);

/* The first address other than 0.0.0.0 and 255.255.255.255, and its adapter. False, and all empty, without one. */
TQ4_API bool MPI_V2_MAC_GetErstenNetAdapterImPCMitGueltigerIP(int id, char* name, char* description, char* ipAddress);

/* Whether the adapter of that name has that address. Both texts must be exactly as the functions above give them. */
TQ4_API bool MPI_V2_MAC_IstNetAdapterImPCVorhandenUndMitIPGueltig(int id, char* name, char* ipAddress);

/* Counts the addresses other than 0.0.0.0 and 255.255.255.255, so an adapter with two counts twice. */
TQ4_API bool MPI_V2_MAC_GetAnzahlNetAdapterMitGueltigerIP(int id, int* count);

/* False, and empty, when no adapter has exactly that name. */
TQ4_API bool MPI_V2_MAC_GetNetAdapterBeschreibungZuName(int id, char* name, char* description);

/* The MAC address of the first adapter that has that description or that name, which may also be that of its capture
 * device; either text may be empty. `mac` is untouched when none matches, and zero when there is no adapter list. */
TQ4_API bool MPI_V2_MAC_GetMacAdresseVonNetAdapter(int id, char* description, char* name, unsigned char* mac);

/* ---- Ping. On Linux the user needs CAP_NET_RAW or a group within net.ipv4.ping_group_range. ---- */

/* Sends up to three echo requests, 200 ms apart, and stops at the first that has no reply within 5 s. Gives the mean
 * round trip in milliseconds, or -1 without any reply. Names are not resolved. `errorText` (33 characters) is empty
 * unless the PC cannot ping at all. */
TQ4_API int MPI_V2_PingHost(char* ipAddress, char* errorText);

/* Pings `count` addresses from `firstAddress` on, but not beyond x.x.x.255, once each and for 100 ms, and pauses 200 ms
 * after each reply. Those that reply go into `addresses` (`count` buffers) and are counted in `found`. False for an
 * unknown id, a null pointer, a first address that names no host, and when the PC cannot ping at all. */
TQ4_API bool MPI_V2_ZRT_RFC1006_FindIPTeilnehmer(int id, char* firstAddress, int count, char** addresses, int* found);

/* ---- Raw Ethernet, for nodes that have no usable IP address yet. On Linux the user needs CAP_NET_RAW. ---- */

/* Loads the capture library (WPCAP.dll of WinPcap or Npcap; libpcap on Linux) for the whole process. True when it and
 * all the functions needed from it were found. */
TQ4_API bool MPI_V2_WinPcapMitFunktionenLaden();

/* Whether the capture library is loaded. */
TQ4_API bool MPI_V2_WinPcapSindFunktionenGeladen();
/* Frees the capture library if it is loaded, as unloading this library does. Always true. */
TQ4_API bool MPI_V2_WinPcapDLLFreigeben();

struct MAC_NETADAPTER_STRUCT {
  char name[255];
  char description[255];
};

/* Lists the capture devices; `devices` holds TQ4_MAX_NETWORK_ENTRIES records. 0, or -1 for a null pointer or when the
 * capture library is not loaded or fails; -32768 for an unknown id. */
TQ4_API int MPI_V2_MAC_GetNetzwerkAdapter(int id, MAC_NETADAPTER_STRUCT* devices, int* count);

struct MAC_ERREICHBARE_TEILNEHMER_STRUCT {
  char stationType[255]; /* stays as the host left it when a PROFINET device names no vendor */
  char stationName[255];
  /* These three stay as the host left them when the node does not tell. */
  char ipAddress[20];
  char subnetMask[20];
  char gateway[20];
  unsigned char mac[6];
  unsigned char isProfinet;
};

/* Asks all PROFINET devices at the capture device `device` to identify themselves (DCP); `ownMac` is that adapter's
 * address. After a pause of 1 s it collects answers until no frame at all has come for `readTimeout` milliseconds
 * (below 1: no such limit), for 10 s at most. Devices spread their answers over 2.6 s. `nodes` holds `maximum` records,
 * or TQ4_MAX_NETWORK_ENTRIES when `maximum` is below 1.
 * 0; -1 null pointer or capture library not loaded; -2 device cannot be opened; -3 its mode cannot be set; -4 sending
 * failed; -32768 unknown id. */
TQ4_API int MPI_V2_MAC_ErreichbareTeilnehmer_PN(int id, MAC_ERREICHBARE_TEILNEHMER_STRUCT* nodes, int* count,
                                                int readTimeout, char* device, unsigned char* ownMac, int maximum);

/* The same for older stations, which speak LLC/SNAP. Each is then asked for its IP data, which takes from 0.5 s to 10 s
 * a node; -5 when such a query cannot be sent, with the nodes found still in place. */
TQ4_API int MPI_V2_MAC_ErreichbareTeilnehmer(int id, MAC_ERREICHBARE_TEILNEHMER_STRUCT* nodes, int* count,
                                             int readTimeout, char* device, unsigned char* ownMac, int maximum);

/* Gives the PROFINET device `targetMac` new IP data, 4 bytes each. In spite of the name, the request carries the block
 * qualifier 00 01, which devices take as PERMANENT. Waits as the search does.
 * 0 when that device has accepted them; -32768 unknown id; else -1. */
TQ4_API int MPI_V2_MAC_IPDatenTemporaerSetzen_PN(int id, unsigned char* ipAddress, unsigned char* subnetMask,
                                                 unsigned char* gateway, unsigned char* targetMac,
                                                 unsigned char* ownMac, int readTimeout, char* device);

/* The same for an LLC/SNAP station. 0 only says that the station has answered; a search shows what it took. */
TQ4_API int MPI_V2_MAC_IPDatenTemporaerSetzen(int id, unsigned char* ipAddress, unsigned char* subnetMask,
                                              unsigned char* gateway, unsigned char* targetMac, unsigned char* ownMac,
                                              int readTimeout, char* device);

#endif
