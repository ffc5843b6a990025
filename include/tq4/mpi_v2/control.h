/* Commands to the CPU as a whole. mpi_v2.h states the conventions. */
#ifndef TQ4_MPI_V2_CONTROL_H
#define TQ4_MPI_V2_CONTROL_H

#include "tq4/types.h"

/* Stops the CPU. Error word 0x8402: it is in STOP already, or its mode switch does not allow it. */
TQ4_API short MPI_V2_MPI_Stop(int id, short* error);

/* Warm restart. Error word 0x8402: the CPU is running already, or its mode switch does not allow it. */
TQ4_API short MPI_V2_MPI_Neustart(int id, short* error);

/* Hot restart. Error word 0x8402 as for the warm restart; a CPU that has none answers with an error word of its own. */
TQ4_API short MPI_V2_MPI_Wiederanlauf(int id, short* error);

/* Memory reset of a CPU in STOP. Takes seconds; where the reset ends the connection, it is built up again to the same
 * CPU, and a failure of that is the result. */
TQ4_API short MPI_V2_MPI_AGUrloeschen(int id, short* error);

/* Compresses the CPU's memory. Waits at least 9 s for the answer. */
TQ4_API short MPI_V2_MPI_AGKomprimieren(int id, short* error);

/* Copies the program from RAM to ROM; the CPU must be in STOP. Raise the read time-out first: it takes seconds. */
TQ4_API short MPI_V2_MPI_RamNachRomUebertragen(int id, short* error);

/* Passes the 8 bytes that MPI_V2_MPI_PasswortStringToBin made of a password. *accepted becomes 1, also when the CPU
 * had it already, or 0 with the CPU's error word (0xD602: wrong password; 0xD605: the CPU has no protection, so it
 * takes no password at all). */
TQ4_API short MPI_V2_MPI_PasswortUebergeben(int id, unsigned char* password, int* accepted, short* error);

/* Reads the CPU's clock into 8 bytes (DATE_AND_TIME: BCD year, month, day, hour, minute, second, three digits of
 * milliseconds, weekday). */
TQ4_API short MPI_V2_MPI_UhrzeitAuslesen(int id, unsigned char* clock, short* error);

/* Sets the CPU's clock from 8 such bytes. */
TQ4_API short MPI_V2_MPI_UhrzeitUebergeben(int id, unsigned char* clock, short* error);

/* ISO-on-TCP only: sends an S7 PDU of the host's own (10 to 993 bytes; bytes 3-4 become the PDU reference) and gives
 * back the next PDU unchecked, in a buffer of 493 bytes. False with error word 509 when the exchange failed; false
 * alone on other transports. */
TQ4_API bool MPI_V2_MPI_DatenDirektAnCpuSenden(int id, unsigned char* request, unsigned short requestLength,
                                               unsigned char* answer, unsigned short* answerLength, short* error);

#endif
