/* Finding and setting up NetLink gateways ("NL-MPI") and their NL50 relatives ("NL50MPI").
 *
 * The functions with an id need a connection of kind TQ4_NETLINK, else 541. Their results are unsigned, so compare the
 * negative ones (and the -32768 of an unknown id) after a cast to int. Every part of an IP text is decimal. A call that
 * gets past the id and the null pointers rewrites an `ip` argument in place in its plain form, whatever it then gives:
 * without blanks, plus signs, leading zeros, or anything behind the digits of a number or behind the fourth
 * ("010.0.0.1x" becomes "10.0.0.1"). A plain text, or one of fewer than four parts, is not written to. */
#ifndef TQ4_MPI_V2_NETLINK_MANAGEMENT_H
#define TQ4_MPI_V2_NETLINK_MANAGEMENT_H

#include "tq4/types.h"

enum { TQ4_NETLINK_MOST_GATEWAYS = 256, TQ4_NETLINK_LARGEST_IMAGE = 65536 };

/* The set-up of one gateway. The ranges are those accepted from a file; times are in bit times. */
struct NETLINK_ALLE_PARAMETER_STRUCT {
  char BezeichnungStr[50]; /* a name of the user's choice */
  char IPAdresseStr[20];
  char SubNetMaskStr[20];
  char GatewayStr[20];
  TQ4_ULONG iMPIAdr;             /* 0..126 */
  unsigned char FDL_Add;         /* the gateway's own bus address, 0..126 */
  unsigned char Baud_rate;       /* a code, 0..15 */
  unsigned short TSL;            /* slot time, 37..16383 */
  unsigned short MIN_TSDR;       /* least station delay, 1..1023 */
  unsigned short MAX_TSDR;       /* greatest station delay, 1..1023 */
  unsigned char TQUI;            /* quiet time, 0..127 */
  unsigned char TSET;            /* set-up time, 1..255 */
  TQ4_ULONG TTR;                 /* target rotation time, 255..16777210 */
  unsigned char G;               /* gap update factor, 1..255 */
  unsigned char HSA;             /* highest station address, 0..126 */
  unsigned char max_retry_limit; /* 0..7 */
};

/* By broadcast
 *
 * From UDP port 25384 of the card named by MPI_V2_SetIPAdresseNetzwerkkartePC (none: the system's choice, past the
 * routing table, so that a default route does not lead the request onto another network) to port 25383. Time-outs are
 * in microseconds. Results: 0; 527 no socket; 528 the card or the port cannot be used; 536, 537 the socket cannot be
 * set up; 530 not sent; 540 receiving failed. */

/* Lists the gateways that answer, until 3 s pass without another one or TQ4_NETLINK_MOST_GATEWAYS are listed. The
 * arrays need that many entries; ips[i] points to 16 characters, names[i] to 8, extraBytes[i] to 4. A null entry that
 * would be needed gives 510. The first function lists NetLinks, the second both families. */
TQ4_API TQ4_ULONG MPI_V2_NetLink_FindNetLink(int id, char** ips, TQ4_ULONG* deviceIds, char** names, int* count,
                                             int sendTimeout, int unused);
TQ4_API TQ4_ULONG MPI_V2_NetLink_FindNetLink_NL50(int id, char** ips, TQ4_ULONG* deviceIds, char** names,
                                                  unsigned char** extraBytes, int* count, int sendTimeout, int unused);

/* Gives a gateway an address that it keeps until it is switched off. `deviceId`, `name` and the four `extraBytes` are
 * what the search gave. 510 `ip` is no address, and nothing is sent; 540 no whole reply in time; 543 another device has
 * replied; 545 the gateway refuses (never reported for 0.0.0.0). */
TQ4_API TQ4_ULONG MPI_V2_NetLink_SetIPAdresseImRAM(int id, char* ip, TQ4_ULONG deviceId, int sendTimeout,
                                                   int receiveTimeout);
TQ4_API TQ4_ULONG MPI_V2_NetLink_SetIPAdresseImRAM_NL50(int id, char* ip, TQ4_ULONG deviceId, char* name,
                                                        unsigned char* extraBytes, int sendTimeout, int receiveTimeout);

/* Over TCP
 *
 * On the connection that MPI_V2_VerbindungZuNetLinkAufbauen has opened, with its time-outs; `ip` is not used and may
 * be null. Results: 0; 530 not sent; 540 no reply or one that is too short, and for the first three also a refusal. */

/* The firmware's version, into 256 characters. It is empty when the gateway's text shows no version. */
TQ4_API TQ4_ULONG MPI_V2_NetLink_GetFirmwareVersion(int id, char* version, char* ip);

/* Fills IPAdresseStr, SubNetMaskStr and GatewayStr. */
TQ4_API TQ4_ULONG MPI_V2_NetLink_TCPIPUploadAusfuehren(int id, NETLINK_ALLE_PARAMETER_STRUCT* parameters, char* ip);

/* Fills FDL_Add to max_retry_limit. The gateway's baud codes from 7 on are lowered by one, except that 15 stays and
 * those above 127 become 15. The download does NOT raise them again: set Baud_rate before you send a record back. */
TQ4_API TQ4_ULONG MPI_V2_NetLink_DPDatenUploadAusfuehren(int id, NETLINK_ALLE_PARAMETER_STRUCT* parameters, char* ip);

/* Sends the configuration image in `file`, with the three addresses and FDL_Add to max_retry_limit put in as they
 * stand; the file is not changed. Nothing is sent with -100 the file cannot be opened, -101 it is empty, -102 no
 * memory, -103 it cannot be read, 542 an IP text is no address or the file is no image (shorter than 4914 bytes, or
 * with offsets that point outside it). 1..255 is the status with which the gateway has refused a block. */
TQ4_API TQ4_ULONG MPI_V2_NetLink_KonfigurationsDownloadAusfuehren(int id, NETLINK_ALLE_PARAMETER_STRUCT* parameters,
                                                                  char* file, char* ip);

/* Unlike the others, ends the present connection, opens one to `ip`, reads the configuration image and closes again.
 * `image` holds TQ4_NETLINK_LARGEST_IMAGE bytes; `length` tells how many have come, also after a failure. Results: 0;
 * those of opening; 530 not sent or no reply; 540 half a reply, or a larger image; 1..255 the gateway's status. */
TQ4_API TQ4_ULONG MPI_V2_NetLink_KonfigurationsUploadAusfuehren(int id, unsigned char* image, TQ4_ULONG* length,
                                                                char* ip);

/* In an INI file
 *
 * One key per member, named like it, in the section "SektionNetLink". Both remove the leading zeros from the record's
 * IPAdresseStr. Writing gives false when the file cannot be written. Reading leaves BezeichnungStr alone, takes the
 * others in their order, and stops with false at a key that is missing (a text is then emptied) or out of range. */
TQ4_API bool MPI_V2_NetLinkParamStructInDateiAblegen(char* file, NETLINK_ALLE_PARAMETER_STRUCT* parameters);
TQ4_API bool MPI_V2_NetLinkParamStructAusDateiLesen(char* file, NETLINK_ALLE_PARAMETER_STRUCT* parameters);

#endif
