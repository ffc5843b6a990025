/* Between the CPU's forms of times and passwords and the PC's. None of these needs a connection. */
#ifndef TQ4_MPI_V2_CONVERSIONS_H
#define TQ4_MPI_V2_CONVERSIONS_H

#include "tq4/types.h"

/* When a block's code and its interface were last changed. */
struct TimeStampsStruct {
  TQ4_ULONG firstTime;     /* milliseconds since midnight */
  unsigned short firstDay; /* days since 1 January 1990 */
  TQ4_ULONG secondTime;
  unsigned short secondDay;
};

/* Writes 8 bytes of DATE_AND_TIME as "1998-03-15-12:30:45.123" into 24 characters. The years run from 1990 to 2089.
 * False when a field is out of range. */
TQ4_API bool MPI_V2_GetDateAndTimeString(unsigned char* dateAndTime, char* text);

/* Encodes a password into 8 bytes; a CPU expects the key 0x55. `text` must have room for 9 characters: it is cut or
 * padded with blanks to 8 in place. */
TQ4_API bool MPI_V2_MPI_PasswortStringToBin(char* text, unsigned char* encoded, unsigned char key);

/* The reverse, into 9 characters. The padding stays. */
TQ4_API bool MPI_V2_MPI_PasswortBinToString(char* text, unsigned char* encoded, unsigned char key);

#endif
