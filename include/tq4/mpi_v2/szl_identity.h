/* Evaluators of the lists in which a CPU says what it is and what it can do. szl.h states their conventions. */
#ifndef TQ4_MPI_V2_SZL_IDENTITY_H
#define TQ4_MPI_V2_SZL_IDENTITY_H

#include "tq4/types.h"

/* The ids of the lists that the CPU knows. Fails, with *count 0, when there are more than `capacity`. */
TQ4_API int MPI_V2_MPI_Auswerten_SZL_0000_0000(unsigned char* list, short length, unsigned short* ids,
                                               unsigned short* count, unsigned short capacity);

/* The LEDs for group fault (id 1) and the two bus faults (ids 11 and 12); 0 for one that the CPU does not have. */
TQ4_API int MPI_V2_MPI_Auswerten_SZL_0019_0000(unsigned char* list, short length, unsigned char* groupOn,
                                               unsigned char* groupFlashing, unsigned char* bus1On,
                                               unsigned char* bus1Flashing, unsigned char* bus2On,
                                               unsigned char* bus2Flashing);

/* The texts of the records 1, 2, 3, 11, 5 and 8, into 500 characters each; empty where there is no such record. */
TQ4_API int MPI_V2_MPI_Auswerten_SZL_001C_0000(unsigned char* list, short length, char* station, char* module,
                                               char* plant, char* location, char* serialNumber,
                                               char* memoryCardSerialNumber);

/* The records of the module and of its firmware. The texts need 21 characters, `firmwareVersion` 4 bytes ('V' and three
 * numbers). Where a record is missing, its text is empty and its numbers are left alone. */
TQ4_API int MPI_V2_MPI_Auswerten_SZL_0011_0000(unsigned char* answer, char* orderNumber, unsigned short* type,
                                               unsigned short* version, unsigned short* release, char* firmwareText,
                                               unsigned char* firmwareVersion, short length);

/* The firmware's record alone, from list 0x0011 with index 7. */
TQ4_API int MPI_V2_MPI_Auswerten_SZL_0711_0000(unsigned char* answer, char* firmwareText, unsigned short* type,
                                               unsigned char* firmwareVersion, short length);

/* The module's record alone, from list 0x0111 with index 1. */
TQ4_API int MPI_V2_MPI_Auswerten_SZL_0111_0000(unsigned char* answer, char* orderNumber, unsigned short* type,
                                               unsigned short* version, unsigned short* release, short length);

/* The CPU's connection resources: single bytes of the record, named after their offsets, and the 8-bit sum of bytes 3,
 * 5 and 15. On failure all are 0. */
TQ4_API int MPI_V2_Auswerten_SZL_0132_0001(unsigned char* answer, short length, unsigned char* byte3,
                                           unsigned char* byte7, unsigned char* byte5, unsigned char* byte9,
                                           unsigned char* byte15, unsigned char* byte17, unsigned char* byte11,
                                           unsigned char* byte13, unsigned char* byte19, unsigned char* byte34,
                                           unsigned char* sum);

/* The protection levels, and the mode switch as "RUN", "RUN-P", "STOP" or empty, into 50 characters. */
TQ4_API int MPI_V2_MPI_Auswerten_SZL_0132_0004(unsigned char* answer, unsigned short* switchLevel,
                                               unsigned short* configuredLevel, unsigned short* validLevel,
                                               char* modeSwitch, short length);

/* Bit 3 of byte 4 of the capabilities for testing; the index is not looked at. */
TQ4_API int MPI_V2_MPI_Auswerten_SZL_0131_0002(unsigned char* answer, short length, bool* flag);

#endif
