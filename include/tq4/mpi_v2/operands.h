/* Reading and writing operands with the read-variable and write-variable services (not on the Brenta lines and the USB
 * cable). tq4/operand.h gives the operand codes and the limits of a list.
 *
 * The functions with a bool result return true with error word 0, or false with: 510 an unknown id or a bad argument,
 * 509 the exchange failed, 708 or 706 the PLC refused to read or write an operand. Long lists take several requests,
 * which the PLC may serve in different cycles; a write that fails midway is not undone.
 */
#ifndef TQ4_MPI_V2_OPERANDS_H
#define TQ4_MPI_V2_OPERANDS_H

#include "tq4/operand.h"
#include "tq4/types.h"

/* Reads 1 to 3000 operands; element i of each array belongs to operand i. A failed read leaves all values 0. When the
 * PLC refuses operands, *refused becomes true and the 10 bytes at `refusedItem` the ANY address of the last such run.
 */
TQ4_API bool MPI_V2_Allg_MixRead_2(int id, TQ4_ULONG* codes, TQ4_ULONG* addresses, TQ4_ULONG* dbs, TQ4_ULONG* widths,
                                   TQ4_ULONG* values, unsigned short count, unsigned short* error, bool* refused,
                                   unsigned char* refusedItem);

/* Writes 1 to 3000 operands. Where two overlap, the later one wins. After 706 all that were not refused are written. */
TQ4_API bool MPI_V2_Allg_MixWrite_2(int id, TQ4_ULONG* codes, TQ4_ULONG* addresses, TQ4_ULONG* dbs, TQ4_ULONG* widths,
                                    TQ4_ULONG* values, unsigned short count, unsigned short* error);

/* Sets (`value` 1) or resets (0) bit 0..7 of a byte, and touches no other bit. In a data block `db` must not be 0. */
TQ4_API bool MPI_V2_Allg_WriteBit_2(int id, unsigned short code, unsigned short address, unsigned char bit,
                                    unsigned char value, unsigned short db, unsigned short* error);

/* Reads `count` bytes of an area (no timers or counters) in PDUs of `pduSize` bytes: 26 to 1020, and no more than the
 * CPU has granted. After 708 `values` holds zeros where the PLC refused. An unknown id leaves the error word alone. */
TQ4_API bool MPI_V2_ReadOperanden_OP_Protokoll_Byte(int id, unsigned short start, unsigned short count,
                                                    unsigned char* values, unsigned short code, unsigned short* error,
                                                    unsigned short db, unsigned short pduSize);

/* One read-variable request of the host's own making; results as in mpi_v2.h. `items` holds `itemCount` ANY addresses
 * of 10 bytes (10, transport size, count, DB, area, bit address). `data`, of 1000 bytes, receives the data part of the
 * answer: per item a return code (FF: read), transport size, length, the bytes and, if their number is odd, a fill
 * byte. */
TQ4_API short MPI_V2_OP_Protokoll_Daten_Lesen(int id, unsigned char* items, unsigned char itemCount,
                                              unsigned char* data, unsigned short* dataLength, short* error);

/* One write-variable request, with a data part of that form. `returnCodes` receives one byte per item; FF: written. */
TQ4_API short MPI_V2_OP_Protokoll_Daten_Schreiben(int id, unsigned char* items, unsigned char itemCount,
                                                  unsigned char* data, unsigned short dataLength,
                                                  unsigned char* returnCodes, unsigned short* returnCodeCount,
                                                  short* error);

#endif
