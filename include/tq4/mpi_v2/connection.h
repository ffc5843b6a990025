/* The life of a connection: create it, open its transport, introduce it, connect, and close and delete it in the end.
 * mpi_v2.h states the conventions. */
#ifndef TQ4_MPI_V2_CONNECTION_H
#define TQ4_MPI_V2_CONNECTION_H

#include "tq4/types.h"

/* The ways of reaching a CPU. */
enum TQ4_TRANSPORT {
  TQ4_PC_ADAPTER = 100,
  TQ4_NETLINK = 101,
  TQ4_BRENTA_SERIAL = 102,
  TQ4_BRENTA_RFC1006 = 103,
  TQ4_ISO_ON_TCP = 104,
  TQ4_USB_CABLE = 105,
  TQ4_NETLINK_PRO = 106,
  TQ4_S7ONLINE = 107
};

/* Creates a connection over a TQ4_TRANSPORT; with any other number it offers no service. False, with *id = -1, when
 * there are 100 already. */
TQ4_API bool MPI_V2_NeueInstanzAnlegen(int* id, unsigned short transport);

/* Deletes a connection with its trace file, its sockets, its S7ONLINE access point and its Brenta line and adapter. It
 * sends no telegram and leaves COM ports open, so close the communication first. */
TQ4_API bool MPI_V2_InstanzLoeschen(int id);

/* The connection's transport; 0xFFFF for an unknown id. */
TQ4_API unsigned short MPI_V2_GetUebertragungsWeg(int id);

/* A counter that moves whenever the link sends or receives; 0x8000 for an unknown id. */
TQ4_API unsigned short MPI_V2_GetKommunikationAlive(int id);

/* ISO-on-TCP: opens the TCP connection to the CPU in `slot` (0..31) of `rack` (0..7), closing a previous one. `ip` is
 * decimal. A text that the call takes is rewritten in place in its plain form, without blanks, plus signs, leading
 * zeros, or anything behind the digits of a number or behind the fourth ("010.0.0.1 " becomes "10.0.0.1"); a plain text
 * is not written to, nor one of a call that gives 510. Returns 0; 510, with nothing done, for a rack or slot out of
 * range (they share one byte of the connect request, so a larger one would reach another CPU) or an `ip` that then
 * names no host ("300.1.1.1", "10.0.1", "0.0.0.0"); or 581..585 for a socket that cannot be set up. It does not wait
 * for the CPU: one that is not there fails the connect. */
TQ4_API int MPI_V2_VerbindungZuCPAufbauen_ZRT_RFC1006(int id, char* ip, int slot, int rack);

/* ISO-on-TCP: closes the TCP connection, if any. Returns 0. */
TQ4_API int MPI_V2_VerbindungZuCPAbbauen_ZRT_RFC1006(int id);

/* Introduces the PC to the bus as station `ownAddress`; `highestAddress` is the bus's (15, 31, 63 or 126). Call it
 * after opening, on every transport. Error words: 0x4235 a station's address is above the highest, 0x4265 the own
 * address is taken, 518, 522, 591, 614 from the adapter or gateway. */
TQ4_API short MPI_V2_EinleitungsSequenz(int id, unsigned char highestAddress, unsigned char ownAddress, short* error);

/* Connects to the CPU at `plcAddress` and negotiates the PDU size. A negative rack or slot means none; otherwise a
 * rack above 7 or a slot above 31 gives 510 before anything is sent or forgotten. ISO-on-TCP uses the address, rack and
 * slot given when it was opened. With `routing` the CPU is the one that MPI_V2_MPIRoutingStructUebernehmen named;
 * without, that target is forgotten. Error word 0x4116: the CPU refuses. */
TQ4_API short MPI_V2_KommunikationZumAGAufbauen(int id, unsigned char plcAddress, short* error, int rack, int slot,
                                                bool routing);

/* The same without rack, slot and routing. */
TQ4_API short MPI_V2_KELVANO_KommunikationZumAGAufbauen(int id, unsigned char plcAddress, short* error);

/* The first step of the connect, on its own: the connect request, which resets the counters. On ISO-on-TCP and the
 * Brenta lines it only resets the counters; call it there before connecting. Rack and slot as for the connect. */
TQ4_API short MPI_V2_MPI_AktionszaehlerRuecksetzen(int id, short* error, int rack, int slot, bool routing);

/* The second step: confirms the connection (PC adapter, USB cable, NetLink PRO). */
TQ4_API short MPI_V2_MPI_Unbekannt1(int id);

/* The third step: negotiates the PDU size (PC adapter, USB cable, NetLink PRO, ISO-on-TCP). */
TQ4_API short MPI_V2_MPI_PDUFestlegen(int id, short* error);

/* PC adapter: recovers after a failed call by introducing and connecting again. */
TQ4_API short MPI_V2_MPI_FehlerBeseitigenMitKomuAufbau(int id, short* error);

/* Disconnects from the CPU and leaves the bus. A TCP connection or access point is closed too; a COM port stays open.
 */
TQ4_API short MPI_V2_MPI_KommunikationAbschliessen(int id);

/* Takes the adapter off the bus (PC adapter, USB cable) or disconnects the line (Brenta serial line). */
TQ4_API short MPI_V2_MPI_MPISchnittstelleSchliessen(int id);

/* The bus address of the CPU on which the adapter is plugged; 0 on ISO-on-TCP and NetLink PRO. */
TQ4_API short MPI_V2_MPI_GetDirektAngeschlosseneCPU(int id, unsigned char* address);

#endif
