/* What the CPU says about itself; its password, its mode and its clock. tq4/mpi_a/plc.h describes the twins. */
#ifndef TQ4_MPI6_PLC_H
#define TQ4_MPI6_PLC_H

#include "tq4/types.h"

#ifdef __cplusplus
extern "C" {
#endif

/* MPI_A_IstCPUInRun */
TQ4_API bool MPI6_IsPLCInRunMode(int32_t id, bool* inRun, uint16_t* error);

/* MPI_A_GetSchutzStufen */
TQ4_API bool MPI6_GetLevelOfProtection(int32_t id, uint16_t* switchLevel, uint16_t* configuredLevel,
                                       uint16_t* validLevel, uint16_t* keySwitch, uint16_t* error);

/* MPI_A_IstPasswortNotwendig */
TQ4_API bool MPI6_IsPasswordRequired(int32_t id, bool* needed, char access, uint16_t* error);

/* MPI_A_PasswortAnAGUebergeben */
TQ4_API bool MPI6_SendPasswordToPlc(int32_t id, const char* password, bool* accepted, uint16_t* error);

/* As MPI_A_GetSystembereiche, with the bytes of work memory in place of the address space. */
TQ4_API bool MPI6_GetSystemValues(int32_t id, uint16_t* inputBytes, uint16_t* outputBytes, uint16_t* flagBytes,
                                  uint16_t* timers, uint16_t* counters, uint32_t* workMemory, uint16_t* localData,
                                  uint16_t* error);

/* MPI_A_GetBestellNrCPU */
TQ4_API bool MPI6_GetOrderNrPlc(int32_t id, char* orderNumber, uint16_t* error);

/* MPI_A_KannCPUIdentifikationsDatenLiefern */
TQ4_API bool MPI6_CanPlcSendIdentData(int32_t id, bool* can, uint16_t* error);

/* MPI_A_GetCPUIdentData */
TQ4_API bool MPI6_GetPlcIdentData(int32_t id, char* station, char* moduleName, char* plant, char* serialNumber,
                                  char* memoryCardSerialNumber, char* location, uint16_t* error);

/* MPI_A_GetCPUFehlerLEDs */
TQ4_API bool MPI6_GetPlcErrorLED(int32_t id, uint8_t* groupOn, uint8_t* groupFlashing, uint8_t* bus1On,
                                 uint8_t* bus1Flashing, uint8_t* bus2On, uint8_t* bus2Flashing, uint16_t* error);

/* MPI_A_GetAnzahlDB */
TQ4_API bool MPI6_GetCountDB(int32_t id, uint32_t* count, uint16_t* error);

/* MPI_A_GetDBs */
TQ4_API bool MPI6_GetDBInPlc(int32_t id, uint16_t* numbers, uint32_t* count, uint16_t* error);

/* MPI_A_GetLaengeDB */
TQ4_API bool MPI6_GetLengthDB(int32_t id, uint16_t db, uint16_t* length, uint16_t* error);

/* Stops the CPU. Error word 726: it is in STOP already, or its mode does not allow it. */
TQ4_API bool MPI6_SetPLCToStop(int32_t id, uint16_t* error);

/* Warm restart, under two names. Error word 727: the CPU is running already, or its mode switch does not allow it. */
TQ4_API bool MPI6_PLCWarmRestart(int32_t id, uint16_t* error);
TQ4_API bool MPI6_CPUNeustart(int32_t id, uint16_t* error);

/* Hot restart, under two names. Error words: 727 as above, 724 the CPU has none. */
TQ4_API bool MPI6_PLCHotRestart(int32_t id, uint16_t* error);
TQ4_API bool MPI6_CPUWiederanlauf(int32_t id, uint16_t* error);

/* Copies the program from RAM to ROM. Error words: 724 the CPU cannot, 725 it is in RUN. */
TQ4_API bool MPI6_CopyRamToRom(int32_t id, uint16_t* error);

/* The CPU's clock as 8 bytes (BCD year, month, day, hour, minute, second, three digits of milliseconds, weekday) and as
 * "2023-07-14-09:05:30.250" in 24 characters. The years run from 1990 to 2089. The text stays empty when the bytes are
 * no valid time. */
TQ4_API bool MPI6_ReadPlcClock(int32_t id, uint8_t* clock, char* text, uint16_t* error);

/* Sets the clock from 8 such bytes; 510 when they are no valid time. */
TQ4_API bool MPI6_WritePlcClock(int32_t id, const uint8_t* clock, uint16_t* error);

#ifdef __cplusplus
}
#endif

#endif
