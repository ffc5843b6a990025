/* Blocks out of the CPU, and a whole program onto its memory card. mpi_v2.h states the conventions.
 *
 * A transfer that fails midway is not called off: close the connection before you use the CPU again.
 */
#ifndef TQ4_MPI_V2_TRANSFERS_H
#define TQ4_MPI_V2_TRANSFERS_H

#include "tq4/types.h"

/* Uploads the block that the 7 bytes of `blockId` name (see MPI_V2_MPI_GetBausteinAsciiSiebenByteKennung).
 *
 * The block does not begin at byte 0 of the buffer but behind the head of the first answer: at byte 24 on the PC
 * adapter, 20 on NetLink, 21 on NetLink PRO and 18 on all other transports. `*length` and `capacity` count these bytes
 * too. Error words: 521, head and block do not fit `capacity`; 0xD209, there is no such block. */
TQ4_API short MPI_V2_MPI_BausteinEmpfangen(int id, unsigned char* blockId, unsigned char* buffer,
                                           unsigned short* length, unsigned short capacity, short* error);

/* The same for blocks of any length. Not offered on Brenta lines. */
TQ4_API short MPI_V2_MPI_BausteinEmpfangen_Long(int id, unsigned char* blockId, unsigned char* buffer,
                                                TQ4_ULONG* length, TQ4_ULONG capacity, short* error);

/* Writes `length` bytes, block images one behind the other, to the memory card as its program. On the PC adapter the
 * connection is then built up again to the same CPU, and a failure of that is the result. */
TQ4_API short MPI_V2_MPI_BausteineInEEPROMSenden(int id, unsigned char* image, TQ4_ULONG length, short* error);

#endif
