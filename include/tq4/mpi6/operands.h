/* Operands by area letter, and mixed lists, through the read-variable and write-variable services. Long runs and lists
 * take several requests, which the PLC may serve in different cycles; a write that fails midway is not undone.
 *
 * Error words beyond those of tq4/mpi_a.h: 708 the PLC refused to read an operand, 706 to write one (all others are
 * written). A failed read of a run leaves `values` alone.
 */
#ifndef TQ4_MPI6_OPERANDS_H
#define TQ4_MPI6_OPERANDS_H

#include "tq4/operand.h"
#include "tq4/types.h"

#ifdef __cplusplus
extern "C" {
#endif

/* `count` values from byte `start` of an area: 'E' or 'I' inputs, 'A' or 'Q' outputs, 'M' flags, 'D' the data block
 * `db` (not 0; ignored for the other areas), in either case. The run must end at or before byte 65535. Words and double
 * words are in the host's byte order. A count of 0 gives true at once, without asking the PLC, so it says nothing of
 * whether the area or the DB exists; the letter, the DB number and `values` are still checked (510). */
TQ4_API bool MPI6_ReadByte(int32_t id, char area, uint16_t start, uint8_t* values, uint16_t count, uint16_t db,
                           uint16_t* error);
TQ4_API bool MPI6_WriteByte(int32_t id, char area, uint16_t start, const uint8_t* values, uint16_t count, uint16_t db,
                            uint16_t* error);
TQ4_API bool MPI6_ReadWord(int32_t id, char area, uint16_t start, uint16_t* values, uint16_t count, uint16_t db,
                           uint16_t* error);
TQ4_API bool MPI6_WriteWord(int32_t id, char area, uint16_t start, const uint16_t* values, uint16_t count, uint16_t db,
                            uint16_t* error);
TQ4_API bool MPI6_ReadDword(int32_t id, char area, uint16_t start, uint32_t* values, uint16_t count, uint16_t db,
                            uint16_t* error);
TQ4_API bool MPI6_WriteDword(int32_t id, char area, uint16_t start, const uint32_t* values, uint16_t count, uint16_t db,
                             uint16_t* error);

/* `count` timers or counters from number `first`, up to number 32767, as the PLC holds them (BCD). A count of 0 gives
 * true without asking the PLC. */
TQ4_API bool MPI6_ReadTimer(int32_t id, uint16_t first, uint16_t* values, uint16_t count, uint16_t* error);
TQ4_API bool MPI6_WriteTimer(int32_t id, uint16_t first, const uint16_t* values, uint16_t count, uint16_t* error);
TQ4_API bool MPI6_ReadCounter(int32_t id, uint16_t first, uint16_t* values, uint16_t count, uint16_t* error);
TQ4_API bool MPI6_WriteCounter(int32_t id, uint16_t first, const uint16_t* values, uint16_t count, uint16_t* error);

/* Sets (`value` 1) or resets (0) bit 0..7 of a byte, and touches no other bit. Areas as above. */
TQ4_API bool MPI6_WriteBit_2(int32_t id, char area, uint16_t address, uint8_t bit, uint8_t value, uint16_t db,
                             uint16_t* error);

/* MPI_A_WriteBitOperand of tq4/mpi_a/operands.h, which goes through variable control. */
TQ4_API bool MPI6_WriteBit(int32_t id, uint16_t address, uint16_t bit, uint16_t db, char area, const uint16_t* value,
                           uint16_t* error);

/* A list of at least one operand (a count of 0 gives 510); tq4/operand.h gives its limits. After error 708 `Wert`
 * holds what was read, and 0 for what was refused. */
TQ4_API bool MPI6_MixRead(int32_t id, struct OperandenEintrag* operands, uint16_t count, uint16_t* error);
TQ4_API bool MPI6_MixWrite(int32_t id, struct OperandenEintrag* operands, uint16_t count, uint16_t* error);

/* The same with one array for each field, of 1 to 3000 elements; another count gives 510 and leaves the values alone.
 * A read that fails otherwise leaves all values 0. */
TQ4_API bool MPI6_MixRead_2(int32_t id, uint32_t* codes, uint32_t* addresses, uint32_t* dbs, uint32_t* widths,
                            uint32_t* values, uint16_t count, uint16_t* error);
TQ4_API bool MPI6_MixWrite_2(int32_t id, uint32_t* codes, uint32_t* addresses, uint32_t* dbs, uint32_t* widths,
                             const uint32_t* values, uint16_t count, uint16_t* error);

/* With `on`, the runs of tq4/mpi_a/operands.h go through the functions above, which CPUs without variable status need.
 * Off until then. */
TQ4_API bool MPI6_ChangeProtocolTypeForV5Functions(int32_t id, bool on, uint16_t* error);

#ifdef __cplusplus
}
#endif

#endif
