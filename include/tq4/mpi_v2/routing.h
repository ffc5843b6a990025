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

#endif
