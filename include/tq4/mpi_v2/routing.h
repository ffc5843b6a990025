/* Reaching a CPU in another subnet: the routing target, and its storage in INI files. */
#ifndef TQ4_MPI_V2_ROUTING_H
#define TQ4_MPI_V2_ROUTING_H

#include "tq4/types.h"

#pragma pack(push, 1)
struct MPI_DLL_ROUTING_STRUCT {
  unsigned char ZielBaugruppeSlotNr;
  unsigned char ZielBaugruppeRackNr;
  unsigned char ZielBaugruppeMPI_DP_Adresse; /* counts when ZielNetzIstMPI_DP is 1 */
  char ZielBaugruppeIPAdresseStr[51];        /* counts when ZielNetzIstMPI_DP is 0 */
  unsigned short ZielNetzSubnetzIDHigh;
  unsigned short ZielNetzSubnetzIDLow;
  unsigned char ZielNetzIstMPI_DP;
};
#pragma pack(pop)
static_assert(sizeof(MPI_DLL_ROUTING_STRUCT) == 59, "the routing record is packed");

/* All these functions return false for a null record. Those that take a record's contents (taking, copying and writing
 * it to a file) also return false for one whose IP text has no terminator; MPI_V2_MPI_ResetMPIRoutingStruct and
 * MPI_V2_MPIRoutingStructAusDateiLesen, which reset their record first, do not mind one. */

/* Sets the target of the next MPI_V2_KommunikationZumAGAufbauen with `routing`; a connect without it forgets the
 * target. The rack and the slot share one byte of the connect request: a rack above 7 or a slot above 31 would reach
 * another CPU, so such a record gives false and the connection keeps the target it had. */
TQ4_API bool MPI_V2_MPIRoutingStructUebernehmen(int id, MPI_DLL_ROUTING_STRUCT* source);

/* Copies a record. The form with an id does the same, provided that the connection exists. */
TQ4_API bool MPI_V2_MPIRoutingStructKopieren(MPI_DLL_ROUTING_STRUCT* destination, MPI_DLL_ROUTING_STRUCT* source);
TQ4_API bool MPI_V2_MPIRoutingStructKopieren(int id, MPI_DLL_ROUTING_STRUCT* destination,
                                             MPI_DLL_ROUTING_STRUCT* source);

/* All numbers 0 and the IP text empty, except ZielNetzIstMPI_DP, which is 1. Takes a record with any content. */
TQ4_API bool MPI_V2_MPI_ResetMPIRoutingStruct(MPI_DLL_ROUTING_STRUCT* record);

/* Stores the record and the host's flag `useRouting` as eight keys "MPI_Routing_..." of an INI file. A null or empty
 * `section` stands for "MPI_ROUTING_SEKTION". False when a key cannot be written. */
TQ4_API bool MPI_V2_MPIRoutingStructInDateiSchreiben(MPI_DLL_ROUTING_STRUCT* record, unsigned char useRouting,
                                                     char* file, char* section);

/* Resets the record and reads both back. A value out of range (a negative number, slot above 32, address above 126,
 * an IP text that names no host) keeps its reset value without a failure. False at the first missing key, and at a
 * rack above 7, which would reach another CPU: that field and all after it keep their reset values (the rack 0). Only
 * the IP text may be left out. */
TQ4_API bool MPI_V2_MPIRoutingStructAusDateiLesen(MPI_DLL_ROUTING_STRUCT* record, unsigned char* useRouting, char* file,
                                                  char* section);

#endif
