/* What the CPU says about itself, and its password. tq4/mpi_a.h states the conventions.
 *
 * Error words beyond those named there: 511 the CPU's answer cannot be evaluated, 0xD401 it does not have that list.
 */
#ifndef TQ4_MPI_A_PLC_H
#define TQ4_MPI_A_PLC_H

#include "tq4/types.h"

#ifdef __cplusplus
extern "C" {
#endif

/* *inRun becomes true in RUN, and false in every other mode. */
TQ4_API bool MPI_A_IstCPUInRun(int32_t id, bool* inRun, uint16_t* error);

/* The protection level that the mode switch sets, the configured one and the one in force (1 none, 2 against writing,
 * 3 against reading too). *keySwitch becomes 0 for STOP, 1 for RUN, 2 for RUN-P, and is left alone otherwise. */
TQ4_API bool MPI_A_GetSchutzStufen(int32_t id, uint16_t* switchLevel, uint16_t* configuredLevel, uint16_t* validLevel,
                                   uint16_t* keySwitch, uint16_t* error);

/* Whether reading (`access` 'R') or writing ('W') needs the password; `needed` is written only on success. */
TQ4_API bool MPI_A_IstPasswortNotwendig(int32_t id, bool* needed, char access, uint16_t* error);

/* Sends a password of at most 8 characters (else 602). A wrong one gives true, with *accepted false. A CPU without
 * protection, for which MPI_A_IstPasswortNotwendig finds none needed, refuses any password: false with its error word
 * 0xD605, which has no text of its own (MPI_A_GetDLLErrorEng gives "Error number is unknown!"). */
TQ4_API bool MPI_A_PasswortAnAGUebergeben(int32_t id, const char* password, bool* accepted, uint16_t* error);

/* The sizes of the system areas. One that the CPU does not name is left alone. */
TQ4_API bool MPI_A_GetSystembereiche(int32_t id, uint16_t* inputBytes, uint16_t* outputBytes, uint16_t* flagBytes,
                                     uint16_t* timers, uint16_t* counters, uint16_t* addressSpace, uint16_t* localData,
                                     uint16_t* error);

/* The order number, padded with blanks as the CPU holds it, into 21 characters. */
TQ4_API bool MPI_A_GetBestellNrCPU(int32_t id, char* orderNumber, uint16_t* error);

/* Whether the CPU has what MPI_A_GetCPUIdentData asks for. */
TQ4_API bool MPI_A_KannCPUIdentifikationsDatenLiefern(int32_t id, bool* can, uint16_t* error);

/* Names and serial numbers, into 500 characters each; empty where the CPU has none. */
TQ4_API bool MPI_A_GetCPUIdentData(int32_t id, char* station, char* moduleName, char* plant, char* serialNumber,
                                   char* memoryCardSerialNumber, char* location, uint16_t* error);

/* The LEDs for group fault and the two bus faults; 0 for one that the CPU does not have. */
TQ4_API bool MPI_A_GetCPUFehlerLEDs(int32_t id, uint8_t* groupOn, uint8_t* groupFlashing, uint8_t* bus1On,
                                    uint8_t* bus1Flashing, uint8_t* bus2On, uint8_t* bus2Flashing, uint16_t* error);

/* How many data blocks the CPU holds. Error word 521: more than 2100. */
TQ4_API bool MPI_A_GetAnzahlDB(int32_t id, uint32_t* count, uint16_t* error);

/* Their numbers too; `numbers` needs room for 2100. */
TQ4_API bool MPI_A_GetDBs(int32_t id, uint16_t* numbers, uint32_t* count, uint16_t* error);

/* How many bytes of data a DB has. Error word 0xD209: there is no such DB. */
TQ4_API bool MPI_A_GetLaengeDB(int32_t id, uint16_t db, uint16_t* length, uint16_t* error);

#ifdef __cplusplus
}
#endif

#endif
