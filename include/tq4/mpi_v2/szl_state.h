/* How a CPU is doing: mode, diagnostic buffer, cycle times, DP stations. szl.h states the conventions. */
#ifndef TQ4_MPI_V2_SZL_STATE_H
#define TQ4_MPI_V2_SZL_STATE_H

#include "tq4/types.h"

/* One entry of the diagnostic buffer. The bytes and words are named after their offsets in the CPU's record. */
struct DiagnosePufferStruct {
  unsigned short runningNumber; /* 1 is the newest */
  unsigned short eventId;
  TQ4_ULONG hostField; /* never written */
  unsigned char byte3;
  unsigned char byte2;
  unsigned short word4;
  unsigned short word6;
  unsigned short word8;
  unsigned short word10;
  unsigned char timeStamp[8]; /* for MPI_V2_GetDateAndTimeString */
};

/* Reads the newest entries of the diagnostic buffer: as many as 19 answers hold (about 200 at a PDU size of 240), and
 * with `limitInRun` only 100 of a running CPU. `buffer` is room to work in: 260 bytes and 20 for each of them.
 * `entries` points to `capacity` pointers, each to a record of the host's. *stored of the *recordCount entries that the
 * CPU offers are filled, so older ones exist when it is the smaller; *full is 1 when they used up the capacity. Error
 * words: 510 `size` is too small, 511 no entries or no capacity. */
TQ4_API short MPI_V2_MPI_GetDiagnosePuffer(int id, unsigned char* buffer, short size, DiagnosePufferStruct** entries,
                                           int limitInRun, short capacity, short* stored, short* recordCount, int* full,
                                           short* error);

/* Its evaluator, for the first answer of list `szlId` with the records of the further answers behind it. */
TQ4_API int MPI_V2_MPI_Auswerten_SZL_00A0_0000(unsigned char* answer, unsigned short szlId, unsigned short index,
                                               DiagnosePufferStruct** entries, short capacity, short* stored,
                                               short* recordCount, int* full, short length);

/* Reads both lists below. *timeErrorWord is 0 from a CPU that does not have the first. */
TQ4_API short MPI_V2_MPI_GetZyklusDaten(int id, unsigned short* timeErrorWord, unsigned short* longest,
                                        unsigned short* shortest, unsigned short* previous, unsigned short* start,
                                        short* error);

/* Bytes 10-11 of the start information of OB 80. */
TQ4_API int MPI_V2_MPI_Auswerten_SZL_0222_0050(unsigned char* answer, unsigned short* timeErrorWord, short length);

/* The cycle times in milliseconds. The four words at `start` receive the 8 bytes of a DATE_AND_TIME as they stand. */
TQ4_API int MPI_V2_MPI_Auswerten_SZL_0222_0001(unsigned char* answer, unsigned short* longest, unsigned short* shortest,
                                               unsigned short* previous, unsigned short* start, short length);

/* The last change of mode: its event id, and the mode (1 to 4 STOP, 8 RUN). */
TQ4_API int MPI_V2_MPI_Auswerten_SZL_0424_0000(unsigned char* answer, unsigned short* eventId, unsigned char* mode,
                                               short length);

/* From list 0x0424 too, by the low half of byte 10: 0 gives 0 and 0, 7 gives 1 and 0, 15 gives 1 and 1; others fail. */
TQ4_API int MPI_V2_MPI_Auswerten_SZL_0024_0000(unsigned char* answer, int* first, int* second, short length);

/* The one record as it stands: 127 bytes, and 16 bytes with a bit for each station of a DP master system. Test for 1:
 * an unknown id gives -32768. */
TQ4_API short MPI_V2_MPI_Auswerten_SZL_C0A4_0000(int id, unsigned char* answer, short length, unsigned char* record);
TQ4_API short MPI_V2_MPI_Auswerten_SZL_0292_MastersystemIndex(int id, unsigned char* answer, short length,
                                                              unsigned char* record);

#endif
