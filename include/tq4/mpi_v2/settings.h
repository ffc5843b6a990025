/* The settings of a connection. mpi_v2.h states the conventions; a setter with a bool result returns false only for an
 * unknown id, unless it says otherwise. */
#ifndef TQ4_MPI_V2_SETTINGS_H
#define TQ4_MPI_V2_SETTINGS_H

#include "tq4/types.h"

/* How long a socket transport waits for an answer (Lesen; 30000 at first) or for room to send (Schreiben; 1500), in
 * microseconds. A value below 1 changes nothing. Returns the value in force. */
TQ4_API TQ4_LONG MPI_V2_SetTimeOutLesen_ZRT_RFC1006(int id, TQ4_LONG microseconds);
TQ4_API TQ4_LONG MPI_V2_SetTimeOutSchreiben_ZRT_RFC1006(int id, TQ4_LONG microseconds);
TQ4_API TQ4_LONG MPI_V2_SetNetLinkTimeOutLesen(int id, TQ4_LONG microseconds);
TQ4_API TQ4_LONG MPI_V2_SetNetLinkTimeOutSchreiben(int id, TQ4_LONG microseconds);
TQ4_API TQ4_LONG MPI_V2_SetNetLinkProTimeOutLesen(int id, TQ4_LONG microseconds);
TQ4_API TQ4_LONG MPI_V2_SetNetLinkProTimeOutSchreiben(int id, TQ4_LONG microseconds);

/* How long the serial transports wait for the first byte of an answer. Below 200 is refused (false); below 2500
 * counts as 2500. The getter writes 0 for an unknown id. */
TQ4_API bool MPI_V2_SetTimeOut_RS232(int id, unsigned short milliseconds);
TQ4_API bool MPI_V2_GetTimeOut_RS232(int id, unsigned short* milliseconds);

/* The rate of the MPI bus behind a PC adapter: 187500 (at first) or 19200; any other is refused (false). The getter
 * gives -1 for an unknown id. */
TQ4_API bool MPI_V2_SetRS232SekundaereBaudrate(int id, int baud);
TQ4_API int MPI_V2_GetRS232SekundaereBaudrate(int id);

/* The TCP port of ISO-on-TCP; the standard port is 102. The getter gives 0x8000 for an unknown id. */
TQ4_API bool MPI_V2_SetPortNummerZRT_RFC1006(int id, unsigned short port);
TQ4_API unsigned short MPI_V2_GetPortNummerZRT_RFC1006(int id);
TQ4_API unsigned short MPI_V2_GetStdPortNummerZRT_RFC1006();

/* The TCP port of a NetLink PRO; the standard port is 7777. The getter gives 0x8000 for an unknown id. */
TQ4_API bool MPI_V2_SetPortNummer_NetLinkPro(int id, unsigned short port);
TQ4_API unsigned short MPI_V2_GetPortNummer_NetLinkPro(int id);
TQ4_API unsigned short MPI_V2_GetStdPortNummer_NetLinkPro();

/* Binds the sockets opened from now on to the network card with this address, or again to any. A text that is no
 * host address, or longer than 101 characters, is refused (false). */
TQ4_API bool MPI_V2_SetIPAdresseNetzwerkkartePC(int id, char* ip);
TQ4_API bool MPI_V2_ResetIPAdresseNetzwerkkartePC(int id);

/* Makes the next ISO-on-TCP connect address an S7-1200; there is no way back. Returns 1. */
TQ4_API short MPI_V2_KommunikationAufS7_1200Umstellen(int id);

/* The CPU of a Brenta RFC 1006 line. `ip` is rewritten in place if it is not plain decimal; one longer than 101
 * characters is refused (false). */
TQ4_API bool MPI_V2_SetIPAdresseBrentaRFC1006(int id, char* ip);
TQ4_API bool MPI_V2_SetSlotNummerBrentaRFC1006(int id, int slot);

/* The first service access point that a NetLink connect tries (20 at first). */
TQ4_API bool MPI_V2_SetNetLink_SSAP(int id, unsigned char sap);

/* Stored, but used by no exchange. */
TQ4_API bool MPI_V2_SetNetLinkPro_SSAP(int id, unsigned char sap);
TQ4_API bool MPI_V2_SetZRTRFC1006_SSAP(int id, unsigned char sap);

/* Whether each message to a NetLink is followed by a pause of 1 ms, for fast networks (on at first). */
TQ4_API void MPI_V2_SetNetLinkGigabitSleepAusfuehren(int id, unsigned char on);

/* Whether a NetLink PRO finds the bus parameters itself (at first) or is given those of
 * MPI_V2_NetLinkPro_BusParamStructBeschreiben. */
TQ4_API bool MPI_V2_NetLinkPro_SetAutomatischeBaudratenErkennung(int id, bool on);
TQ4_API bool MPI_V2_KELVANO_NetLinkPro_SetAutoBaudErkennung(int id, unsigned char on);

/* How long a block-status poll waits for a block that is not being processed; after the reset, as at first, only the
 * read time-out. */
TQ4_API bool MPI_V2_SetBausteinStatusNichtBearbeitetTimeoutMs(int id, TQ4_ULONG milliseconds);
TQ4_API bool MPI_V2_ResetBausteinStatusNichtBearbeitetTimeoutMs(int id);

/* The flag of MPI_A_SetReadDBCancelVar: true makes the next DB read that takes more than one request end with 605
 * before it asks the PLC anything, and that read clears it again; false clears it. Returns 0. */
TQ4_API int MPI_V2_SetReadDBCancelVar(int id, bool cancel);

/* Forgets the progress callback that an archive transfer was given. */
TQ4_API void MPI_V2_MPI_CallBackFortschrittsanzeigeDisablen(int id);

#endif
