/* Long reads through variable status (C++ linkage), whatever MPI6_ChangeProtocolTypeForV5Functions has chosen.
 * Connections, results, error words and runs are those of tq4/mpi_a.h and tq4/mpi_a/operands.h.
 */
#ifndef TQ4_MPI_QRX_H
#define TQ4_MPI_QRX_H

#include "tq4/types.h"

/* 1 to 65535 bytes, in requests of 110; a count of 0, or above 65535, gives 510 without asking the PLC. A failed read
 * leaves `values` alone. Error word 605: MPI_A_SetReadDBCancelVar has stopped a DB read of more than 110 bytes. */
TQ4_API bool MPI_QRX_ReadEingangsByte(int id, unsigned short start, TQ4_ULONG count, unsigned char* values,
                                      unsigned short* error);
TQ4_API bool MPI_QRX_ReadPeripherieEingangsByte(int id, unsigned short start, TQ4_ULONG count, unsigned char* values,
                                                unsigned short* error);
TQ4_API bool MPI_QRX_ReadAusgangsByte(int id, unsigned short start, TQ4_ULONG count, unsigned char* values,
                                      unsigned short* error);
TQ4_API bool MPI_QRX_ReadMerkerByte(int id, unsigned short start, TQ4_ULONG count, unsigned char* values,
                                    unsigned short* error);
TQ4_API bool MPI_QRX_ReadDBByte(int id, unsigned short start, TQ4_ULONG count, unsigned char* values, unsigned short db,
                                unsigned short* error);

/* 1 to 65535 timers or counters (another count gives 510), masked with 0x33FF as by MPI_A_ReadTimer, in requests of
 * 54. A failed read leaves what the earlier requests gave, unmasked. */
TQ4_API bool MPI_QRX_ReadTimer(int id, unsigned short first, TQ4_ULONG count, unsigned short* values,
                               unsigned short* error);
TQ4_API bool MPI_QRX_ReadCounter(int id, unsigned short first, TQ4_ULONG count, unsigned short* values,
                                 unsigned short* error);

/* 1 to 10000 bytes of a data block (another count gives 510); cannot be cancelled. A failed read leaves `values` as
 * it was. */
TQ4_API bool MPI_V2_ReadDBByte(int id, unsigned short start, unsigned short count, unsigned char* values,
                               unsigned short db, unsigned short* error);

#endif
