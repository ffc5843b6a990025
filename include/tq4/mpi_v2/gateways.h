/* The TCP connection to a NetLink or NetLink PRO gateway. MPI_V2_EinleitungsSequenz and
 * MPI_V2_KommunikationZumAGAufbauen follow it; MPI_V2_MPI_KommunikationAbschliessen closes it as well. */
#ifndef TQ4_MPI_V2_GATEWAYS_H
#define TQ4_MPI_V2_GATEWAYS_H

#include "tq4/types.h"

/* Opens the connection, and closes an earlier one first. `ip` is decimal. A text that the call takes is rewritten in
 * place in its plain form, without blanks, plus signs, leading zeros, or anything behind the digits of a number or
 * behind the fourth ("010.0.0.1 " becomes "10.0.0.1"); a plain text is not written to. One that then names no host
 * ("300.1.1.1") gives 510, is not written to, and nothing is done. The call does not wait for TCP, so an address where
 * no gateway answers shows only in the next one. Results for a NetLink (port 1099): 0, 527 no socket, 528 the PC's
 * network card cannot be used, 529, 536, 537 the socket cannot be set up. For a NetLink PRO: 0, 593, 594, 595 to 597 in
 * the same sense. */
TQ4_API int MPI_V2_VerbindungZuNetLinkAufbauen(int id, char* ip);
TQ4_API int MPI_V2_VerbindungZuNetLinkProAufbauen(int id, char* ip);

/* Closes it without taking leave of the CPU. 0 also when it is not open. */
TQ4_API int MPI_V2_VerbindungZuNetLinkAbbauen(int id);
TQ4_API int MPI_V2_VerbindungZuNetLinkProAbbauen(int id);

#endif
