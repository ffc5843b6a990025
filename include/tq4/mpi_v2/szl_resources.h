/* Evaluators of the lists about a CPU's memory, operand areas and blocks. szl.h states their conventions. */
#ifndef TQ4_MPI_V2_SZL_RESOURCES_H
#define TQ4_MPI_V2_SZL_RESOURCES_H

#include "tq4/types.h"

/* One memory of the CPU; sizes are in bytes. Its first area is the volatile one. */
struct CPUSpeicherAngabenStruct {
  TQ4_ULONG present;   /* 1, or 0 with the other fields left alone */
  char memoryType[20]; /* "RAM", "FEPROM", "RAM+FEPROM" or a word for unknown */
  TQ4_ULONG totalSize;
  TQ4_ULONG firstAreaSize;
  TQ4_ULONG firstAreaUsed;
  TQ4_ULONG firstAreaLargestFreeBlock;
  TQ4_ULONG secondAreaSize;
  TQ4_ULONG secondAreaUsed;
  TQ4_ULONG secondAreaLargestFreeBlock;
};

/* The memories with the indexes 1 to 5. On failure none is present. */
TQ4_API int MPI_V2_MPI_Auswerten_SZL_0013_0000(unsigned char* answer, CPUSpeicherAngabenStruct* workMemory,
                                               CPUSpeicherAngabenStruct* builtInLoadMemory,
                                               CPUSpeicherAngabenStruct* pluggedLoadMemory,
                                               CPUSpeicherAngabenStruct* largestLoadMemory,
                                               CPUSpeicherAngabenStruct* backupMemory, short length);

/* The work memory alone; `memoryType` needs 20 characters. Fails for an unknown type. */
TQ4_API int MPI_V2_MPI_Auswerten_SZL_0113_0001(unsigned char* answer, char* memoryType, TQ4_ULONG* size,
                                               int* mixedCodeAndData, TQ4_ULONG* firstAreaSize,
                                               TQ4_ULONG* firstAreaUsed, short length);

/* The sizes of the system areas, from the first seven records. An output without a record is left alone. */
TQ4_API int MPI_V2_MPI_Auswerten_SZL_0014_0000(unsigned char* answer, unsigned short* inputBytes,
                                               unsigned short* outputBytes, unsigned short* flagBytes,
                                               unsigned short* timers, unsigned short* counters,
                                               unsigned short* addressSpace, unsigned short* localData, short length);

/* How many blocks of each type the CPU can hold, and how large one may be: in KB from records of 10 bytes, as the CPU
 * says it from records of 6. */
TQ4_API int MPI_V2_MPI_Auswerten_SZL_0015_0000(unsigned char* answer, unsigned short* obs, unsigned short* dbs,
                                               unsigned short* sdbs, unsigned short* fbs, unsigned short* fcs,
                                               unsigned short* obSize, unsigned short* dbSize, unsigned short* sdbSize,
                                               unsigned short* fbSize, unsigned short* fcSize, short length);

/* Bytes 12-15 of the records that begin with 0x10 (a) and 0x11 (b): first of the one with 0x70 in byte 3, then of the
 * other. *hasA is 1 when a1 or a2 is not 0. On failure all are 0. */
TQ4_API int MPI_V2_MPI_Auswerten_SZL_001B_0000(unsigned char* answer, unsigned char* hasA, TQ4_ULONG* a1, TQ4_ULONG* a2,
                                               TQ4_ULONG* b1, TQ4_ULONG* b2, short length);

/* The numbers of the OBs that the CPU knows; room for one per 4 bytes of the answer. Of a list that is cut short, the
 * numbers that are there are given with the result 0. */
TQ4_API int MPI_V2_MPI_Auswerten_SZL_0021_0000(unsigned char* answer, short length, unsigned short* count,
                                               unsigned short* numbers);

#endif
