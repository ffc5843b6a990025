/* Where the program of a stopped CPU stands. mpi_v2.h states the conventions.
 *
 * The MPI_V2_MPI_Get... functions check the mode, fetch a stack and evaluate it. Their error words: 0xD081 the CPU is
 * in RUN, 519 the stack is empty, 511 the answer cannot be evaluated, 521 it is longer than 1000 bytes. Block names
 * ("FB010") need 10 characters. Offsets count from the first byte of the answer's data.
 */
#ifndef TQ4_MPI_V2_STACKS_H
#define TQ4_MPI_V2_STACKS_H

#include "tq4/types.h"

/* One call in the block stack. Words A to D are bytes 3-10 of the CPU's entry. */
struct BStackDatenStruct {
  unsigned short runningNumber; /* from 1 in each priority class */
  char blockName[10];           /* empty for an unknown type */
  unsigned char blockId[3];     /* type code, number high, number low */
  unsigned short wordC;
  unsigned short wordD;
  unsigned short wordA;
  unsigned char obByte; /* not 0 in the OB with which a priority class ends */
  unsigned short wordB;
};

/* The block stack. `entries` points to 61 pointers, each to a record of the host's; error word 510 when one that is
 * needed is null. */
TQ4_API short MPI_V2_MPI_GetBStackDatenVomAG(int id, BStackDatenStruct** entries, short* count, short* error);

/* The interrupt stack of one level. The first block stands at offset 9 and the second at 53; the numbers are named
 * after their offsets. An answer that cannot be evaluated (511) clears all outputs, except that a second block without
 * a name leaves those from the first block up to word50 filled; other failures leave them. */
TQ4_API short MPI_V2_MPI_GetUStackDatenVomAG(int id, unsigned char level, char* secondBlock, unsigned short* word56,
                                             char* firstBlock, unsigned short* word12, unsigned short* word16,
                                             unsigned short* word18, TQ4_ULONG* dword24, TQ4_ULONG* dword28,
                                             TQ4_ULONG* dword32, TQ4_ULONG* dword36, TQ4_ULONG* dword40,
                                             TQ4_ULONG* dword44, unsigned short* word50, unsigned char* byte66,
                                             short* error);

/* The local data of the block that the two selectors name to the CPU, into 1000 bytes; `count` is their number of
 * bytes, as the CPU gives it. An answer that cannot be evaluated (511), among them one that holds fewer bytes than its
 * count, sets only `count`, to 0; other failures leave the outputs. */
TQ4_API short MPI_V2_MPI_GetLStackDatenVomAG(int id, unsigned char first, unsigned char second, char* block,
                                             short* count, unsigned char* data, short* error);

/* The raw answers, into 1000 bytes each, whatever the CPU's mode. */
TQ4_API short MPI_V2_MPI_BStackDatenAbrufen(int id, unsigned char* answer, short* length, short* error);
TQ4_API short MPI_V2_MPI_UStackDatenAbrufen(int id, unsigned char* answer, unsigned char level, short* length,
                                            short* error);
TQ4_API short MPI_V2_MPI_LStackDatenAbrufen(int id, unsigned char* answer, unsigned char first, unsigned char second,
                                            short* length, short* error);

/* Evaluates a raw block stack. It takes at most one entry for each 16 bytes of the answer. On failure *count is 0. */
TQ4_API bool MPI_V2_MPI_BStackDatenAuswerten(int id, unsigned char* answer, BStackDatenStruct** entries, short* count,
                                             short length);

/* Evaluates a raw interrupt stack. On failure the outputs are cleared as for MPI_V2_MPI_GetUStackDatenVomAG. */
TQ4_API bool MPI_V2_MPI_UStackDatenAuswerten(int id, unsigned char* answer, char* secondBlock, unsigned short* word56,
                                             char* firstBlock, unsigned short* word12, unsigned short* word16,
                                             unsigned short* word18, TQ4_ULONG* dword24, TQ4_ULONG* dword28,
                                             TQ4_ULONG* dword32, TQ4_ULONG* dword36, TQ4_ULONG* dword40,
                                             TQ4_ULONG* dword44, unsigned short* word50, unsigned char* byte66,
                                             short length);

#endif
