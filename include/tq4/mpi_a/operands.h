/* Operands by area, through the variable status and control of a programming device. After
 * MPI6_ChangeProtocolTypeForV5Functions the runs go through tq4/mpi6/operands.h instead, with its limits and errors.
 *
 * A run is `count` values from byte `start` of the inputs (Eingang), the outputs (Ausgang), the flags (Merker) or the
 * data block `db` (not 0), and must end at or before byte 65535. Words are in the host's byte order. A count of 0 gives
 * 510; after MPI6_ChangeProtocolTypeForV5Functions it gives true without asking the PLC.
 *
 * Error words beyond those of tq4/mpi_a.h: 604 an operand does not exist, 603 the PLC's answer cannot be evaluated,
 * 706 the PLC refused to write.
 */
#ifndef TQ4_MPI_A_OPERANDS_H
#define TQ4_MPI_A_OPERANDS_H

#include "tq4/types.h"

#ifdef __cplusplus
extern "C" {
#endif

/* 1 to 10000 bytes, or any number of words from 1, in requests of 110 bytes or 54 words. A failed read of bytes leaves
 * `values` alone; one of words leaves what the earlier requests gave. Error word 605: MPI_A_SetReadDBCancelVar has
 * stopped a DB read of more than one request. */
TQ4_API bool MPI_A_ReadEingangsByte(int32_t id, uint16_t start, uint16_t count, uint8_t* values, uint16_t* error);
TQ4_API bool MPI_A_ReadEingangsWort(int32_t id, uint16_t start, uint16_t count, uint16_t* values, uint16_t* error);
TQ4_API bool MPI_A_ReadAusgangsByte(int32_t id, uint16_t start, uint16_t count, uint8_t* values, uint16_t* error);
TQ4_API bool MPI_A_ReadAusgangsWort(int32_t id, uint16_t start, uint16_t count, uint16_t* values, uint16_t* error);
TQ4_API bool MPI_A_ReadMerkerByte(int32_t id, uint16_t start, uint16_t count, uint8_t* values, uint16_t* error);
TQ4_API bool MPI_A_ReadMerkerWort(int32_t id, uint16_t start, uint16_t count, uint16_t* values, uint16_t* error);
TQ4_API bool MPI_A_ReadDBByte(int32_t id, uint16_t start, uint16_t count, uint8_t* values, uint16_t db,
                              uint16_t* error);
TQ4_API bool MPI_A_ReadDBWort(int32_t id, uint16_t start, uint16_t count, uint16_t* values, uint16_t db,
                              uint16_t* error);

/* 1 to 128 bytes or 1 to 64 words, in one request. */
TQ4_API bool MPI_A_WriteEingangsByte(int32_t id, uint16_t start, uint16_t count, const uint8_t* values,
                                     uint16_t* error);
TQ4_API bool MPI_A_WriteEingangsWort(int32_t id, uint16_t start, uint16_t count, const uint16_t* values,
                                     uint16_t* error);
TQ4_API bool MPI_A_WriteAusgangsByte(int32_t id, uint16_t start, uint16_t count, const uint8_t* values,
                                     uint16_t* error);
TQ4_API bool MPI_A_WriteAusgangsWort(int32_t id, uint16_t start, uint16_t count, const uint16_t* values,
                                     uint16_t* error);
TQ4_API bool MPI_A_WriteMerkerByte(int32_t id, uint16_t start, uint16_t count, const uint8_t* values, uint16_t* error);
TQ4_API bool MPI_A_WriteMerkerWort(int32_t id, uint16_t start, uint16_t count, const uint16_t* values, uint16_t* error);
TQ4_API bool MPI_A_WriteDBByte(int32_t id, uint16_t start, uint16_t count, const uint8_t* values, uint16_t db,
                               uint16_t* error);
TQ4_API bool MPI_A_WriteDBWort(int32_t id, uint16_t start, uint16_t count, const uint16_t* values, uint16_t db,
                               uint16_t* error);

/* `count` timers or counters from number `first`; at most 64 for a write. Bits 12-13 are a timer's time base. Values
 * that are read are masked with 0x33FF, in requests of 54: the time base and the low ten bits stay, so a hundreds
 * digit above 3 loses its two upper bits (0x2999 reads as 0x2199). A failed read leaves what the earlier requests gave,
 * unmasked. After MPI6_ChangeProtocolTypeForV5Functions the low 12 bits are converted from and to BCD instead, and
 * error word 720 refuses more than 999 in them. A write does not change `values`. */
TQ4_API bool MPI_A_ReadTimer(int32_t id, uint16_t first, uint16_t count, uint16_t* values, uint16_t* error);
TQ4_API bool MPI_A_ReadCounter(int32_t id, uint16_t first, uint16_t count, uint16_t* values, uint16_t* error);
TQ4_API bool MPI_A_WriteTimer(int32_t id, uint16_t first, uint16_t count, uint16_t* values, uint16_t* error);
TQ4_API bool MPI_A_WriteCounter(int32_t id, uint16_t first, uint16_t count, uint16_t* values, uint16_t* error);

/* 1 to 128 bytes or 1 to 64 words, each with its own data block and address, in requests of 30. Always through variable
 * status. */
TQ4_API bool MPI_A_MixReadDBByte(int32_t id, const uint16_t* dbs, const uint16_t* addresses, uint16_t count,
                                 uint8_t* values, uint16_t* error);
TQ4_API bool MPI_A_MixReadDBWort(int32_t id, const uint16_t* dbs, const uint16_t* addresses, uint16_t count,
                                 uint16_t* values, uint16_t* error);

/* Writes *value, 0 or 1, to bit 0..7 of a byte. `area` is in upper case: 'E' or 'I', 'A' or 'Q', 'M', all with `db` 0,
 * or 'D'. Always through variable control. */
TQ4_API bool MPI_A_WriteBitOperand(int32_t id, uint16_t address, uint16_t bit, uint16_t db, char area,
                                   const uint16_t* value, uint16_t* error);

#ifdef __cplusplus
}
#endif

#endif
