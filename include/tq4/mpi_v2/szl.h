/* Reading the system status lists (SZL) in which a CPU describes itself. mpi_v2.h states the conventions.
 *
 * A CPU refuses a list with its error word (0xD401: no such list, 0xD402: no such index); the result is then 0 on some
 * transports and -5 on others, so look at the error word first.
 *
 * The evaluators, MPI_V2_MPI_Auswerten_SZL_<id>_<index> in the other szl_*.h, take either an `answer` of
 * MPI_V2_MPI_InfoUeberAGAbfragen, from whatever transport, or a `list` as the functions below join it: id, index,
 * record length and record count (big-endian words), then the records. They return 1, or 0 for another list, one that
 * is cut short, or a null pointer.
 */
#ifndef TQ4_MPI_V2_SZL_H
#define TQ4_MPI_V2_SZL_H

#include "tq4/types.h"

/* One raw answer, into 2000 bytes. With `followUp` 0 it is the first of its list and sets *followUpWord; pass that word
 * back with `followUp` 1 for each further one. */
TQ4_API short MPI_V2_MPI_InfoUeberAGAbfragen(int id, unsigned char* answer, unsigned short szlId, unsigned short index,
                                             short* length, short* error, unsigned short* followUpWord, int followUp);

/* These join a whole list from at most 4 answers. Error words: 510 `size` is below the least named here, or leaves no
 * room for another answer; 521 the list needs more answers, or the CPU ended it with fewer records than its head
 * counts, and only its start is delivered. *length is written on success and with 521. */

/* List 0x0000, the ids that the CPU knows; at least 300 bytes. */
TQ4_API short MPI_V2_MPI_GetMoeglicheSZLs(int id, unsigned char* list, short size, unsigned short* length,
                                          short* error);
/* List 0x0019, the LEDs; at least 1000 bytes. */
TQ4_API short MPI_V2_MPI_GetCPUFehlerLEDsSZL(int id, unsigned char* list, short size, unsigned short* length,
                                             short* error);
/* List 0x001C, names and serial numbers; at least 1000 bytes. */
TQ4_API short MPI_V2_MPI_GetIdentifikationsSZL(int id, unsigned char* list, short size, unsigned short* length,
                                               short* error);

/* These do the same from at most 19 answers, into at least 300 bytes. Any other failure makes *length 0. */

/* Any list; a communications processor gives its configured connections so. */
TQ4_API short MPI_V2_MPI_GetCP343Ethernet_ProjektierteVerbindungen_SZL(int id, unsigned char* list,
                                                                       unsigned short* length, short size,
                                                                       unsigned short szlId, unsigned short index,
                                                                       short* error);
/* List 0x00B4, the diagnosis of the DP slave with that diagnostic address. */
TQ4_API short MPI_V2_MPI_GetSlaveDiagnosePuffer(int id, unsigned char* list, unsigned short* length, short size,
                                                unsigned short diagnosticAddress, short* error);
/* List 0xC19E, the diagnosis of the DP slave with that bus address. */
TQ4_API short MPI_V2_MPI_GetSlaveDiagnosePuffer_UeberDPAdresse(int id, unsigned char* list, unsigned short* length,
                                                               short size, unsigned char dpAddress, short* error);

/* 1 when the CPU names that list among its own; 0 when it does not, when it cannot be asked, and for an unknown id. */
TQ4_API int MPI_V2_MPI_KannCPU_SZL_ID_Liefern(int id, unsigned short szlId);
/* The same for list 0x001C. */
TQ4_API int MPI_V2_MPI_KannCPUIdentifikationsDatenLiefern(int id);

/* Whether reading (`access` 'R') or writing ('W') needs the password. Result 511: the answer cannot be evaluated. */
TQ4_API short MPI_V2_MPI_IstPasswortAbfrageNotwendig(int id, int* needed, unsigned char access, short* error);

/* Whether the CPU is set to process mode rather than test mode. Result 511: the answer cannot be evaluated. */
TQ4_API short MPI_V2_MPI_IstProzessbetriebParametriert(int id, int* configured, short* error);

#endif
