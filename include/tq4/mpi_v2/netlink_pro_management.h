/* Finding and setting up NetLink PRO gateways.
 *
 * Results of all: 0; 615 not sent; 616 receiving failed; 544 the reply is too short; and the gateway's refusals: 607
 * wrong serial number, 608 wrong length, 609 wrong password, 610 the time for setting parameters is over until the
 * gateway has been switched off, 611 busy, 612 its flash cannot be written, 606 any other.
 *
 * Every part of an IP text is decimal. Passwords are cut to 8 characters. They travel in clear, as the gateway demands,
 * so the UDP functions show them to every station of the network; only the trace hides them. */
#ifndef TQ4_MPI_V2_NETLINK_PRO_MANAGEMENT_H
#define TQ4_MPI_V2_NETLINK_PRO_MANAGEMENT_H

#include "tq4/types.h"

/* Addresses are in the order of their dotted text. What `number` and the members after `mac` mean is up to the gateway:
 * read a record, change what you know, and write it back. A record read from a gateway has its texts terminated; of a
 * text that fills its member, writing sends the characters that the gateway holds (9, 8 and 19). */
struct NETLINKPRO_TCP_PARAMETER_STRUCT {
  unsigned short version; /* 1 to 3; reading leaves the members of later versions 0, writing sends them all */
  unsigned short number;
  unsigned char ipAddress[4];
  unsigned char subnetMask[4];
  unsigned char gateway[4];
  unsigned char mac[6];
  char text1[10];
  char text2[9];
  char text3[20];
  /* From version 2 on */
  unsigned char byte1;
  unsigned short word1;
  unsigned char byte2;
  unsigned short word2;
  /* From version 3 on */
  unsigned char quadruples[3][4];
};

/* What the gateway tells about its firmware, in its own order. All texts are terminated. */
struct NETLINKPRO_FIRMWARE_PARAMETER_STRUCT {
  char headings[3][100];
  unsigned char bytes[10]; /* only the first four are filled */
  char texts[7][100];
  char lastText[9];
};

/* Copies a record whole, also a text that fills its member without a terminator. False for a null pointer or an
 * unknown id. */
TQ4_API bool MPI_V2_NetLinkPro_NetLinkProTCPParamStructKopieren(int id, NETLINKPRO_TCP_PARAMETER_STRUCT* destination,
                                                                NETLINKPRO_TCP_PARAMETER_STRUCT* source);

/* By broadcast
 *
 * From UDP port 25342 of the card named by MPI_V2_SetIPAdresseNetzwerkkartePC (none: the system's choice) to port
 * 25343. `sendTimeout` is in microseconds. Further results: 541 the connection is not of kind TQ4_NETLINK_PRO; 527 no
 * socket; 594, 528 the card or the port cannot be used; 536, 537 the socket cannot be set up. */

/* Fills one record for each gateway that answers, until 4 s pass without another one. 617 when there are more than
 * `capacity`, and 510 at a null entry; `count` then tells how many are filled. */
TQ4_API int MPI_V2_NetLinkPro_FindNetLink(int id, NETLINKPRO_TCP_PARAMETER_STRUCT** records, int* count, int capacity,
                                          int sendTimeout, int unused);

/* Writes the record to the gateway that has its `mac`. 616 when that one has not replied after 9 s. */
TQ4_API int MPI_V2_NetLinkPro_NetLinkParametrieren_UDP(int id, NETLINKPRO_TCP_PARAMETER_STRUCT* record, int sendTimeout,
                                                       int unused);

/* Changes the password of the gateway at `ip`.
 * 544 also when `ip` names no host; 616 when there is no reply from `ip` after 9 s. With `useDefault`, the password
 * that the library was built with (the CMake setting TQ4_NETLINK_PRO_PASSWORD) stands for `oldPassword`, which may be
 * null; a library built without one gives 609 and sends nothing. */
TQ4_API int MPI_V2_NetLinkPro_NetLinkPasswortSetzen_UDP(int id, char* ip, char* oldPassword, char* newPassword,
                                                        bool useDefault);

/* Over TCP
 *
 * Each ends the connection's TCP connection, opens one to `ip` at the connection's port, and closes it again. Further
 * results: 593 to 597 as for MPI_V2_VerbindungZuNetLinkProAufbauen; 599 no reply within 12 s. */

/* Reads the gateway's parameters. A failure leaves the record as it was. */
TQ4_API int MPI_V2_NetLinkPro_NetLinkTCPParameterLesen_TCP(int id, char* ip, NETLINKPRO_TCP_PARAMETER_STRUCT* record);

/* Writes the record to the gateway. `timeExpired` tells whether the result is 610. */
TQ4_API int MPI_V2_NetLinkPro_NetLinkParametrieren_TCP(int id, char* ip, NETLINKPRO_TCP_PARAMETER_STRUCT* record,
                                                       bool* timeExpired);

/* Changes the gateway's password. 544 also when `ip` names no host. */
TQ4_API int MPI_V2_NetLinkPro_NetLinkPasswortSetzen_TCP(int id, char* ip, char* oldPassword, char* newPassword);

/* Makes the gateway start anew. */
TQ4_API int MPI_V2_NetLinkPro_NetLinkReset_TCP(int id, char* ip);

/* Reads what the gateway tells about its firmware. A failure leaves the record as it was. */
TQ4_API int MPI_V2_NetLinkPro_NetLinkFirmwareDatenLesen_TCP(int id, char* ip,
                                                            NETLINKPRO_FIRMWARE_PARAMETER_STRUCT* firmware);

#endif
