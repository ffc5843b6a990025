/* Opening, connecting and closing. */
#ifndef TQ4_MPI_A_CONNECTION_H
#define TQ4_MPI_A_CONNECTION_H

#include "tq4/types.h"

#ifdef __cplusplus
extern "C" {
#endif

/* Opens an ISO-on-TCP connection (port 102) to the CPU in `slot` of rack 0, with time-outs of 3 s, and gives its id.
 * MPI_A_KommuZumAGAufbauen comes next. The call does not wait for TCP, so an address where no CPU answers shows only
 * there. `ipAddress` is decimal. A text that the call takes is rewritten in place in its plain form, without blanks,
 * plus signs, leading zeros, or anything behind the digits of a number or behind the fourth ("127.000.0.1 " and
 * "10.0.0.1x.5" become "127.0.0.1" and "10.0.0.1"). A plain text is not written to, nor one of a call that fails with
 * 510 or 1000: only a plain text may be a string literal. On failure `id` is -1 and nothing is left to close. Error
 * words: 510 (`slot` outside 0..31, or a text that names no host, such as "300.1.1.1"), 581 to 585, 1000 (100
 * connections exist). */
TQ4_API bool MPI_A_Einleitung_TCP_IP_Direct(int32_t* id, char* ipAddress, int32_t slot, uint16_t* error);

/* Opens COM `comNumber` (1..49) at 19200, 38400, 57600 or 115200 bit/s, lets the PC adapter on it join its bus as
 * station `ownAddress` (0..126) and gives the connection's id. `highestAddress` is the bus's: 15, 31, 63 or 126. A port
 * that another connection has open is shared as it is, and `portWasOpen` is true. MPI_A_KommuZumAGAufbauen comes next.
 * On failure `id` is -1 and nothing is left to close. Error words: 510, 512 (the port), 509 (no adapter answers),
 * 0x4235 (a station lies above the highest address), 0x4265 (the own address is taken), 518, 522, 591, 1000. */
TQ4_API bool MPI_A_Einleitung_RS232(int32_t* id, uint16_t comNumber, int32_t baudRate, uint8_t ownAddress,
                                    uint8_t highestAddress, bool* portWasOpen, uint16_t* error);

/* The same with MPI_A_SetTimeOut_RS232 first; a time-out that is refused gives 510. */
TQ4_API bool MPI_A_EinleitungAndSetTimeOut_RS232(int32_t* id, uint16_t comNumber, int32_t baudRate, uint8_t ownAddress,
                                                 uint8_t highestAddress, bool* portWasOpen, uint16_t milliseconds,
                                                 uint16_t* error);

/* Opens the SIMATIC NET access point "S7Online" and gives the id of the connection; loads S7onlinx.dll first if that
 * has not been done. MPI_A_KommuZumAGAufbauen comes next. When S7onlinx.dll cannot be loaded, `id` is left as it was;
 * on any other failure it is -1. Nothing is left to close. Error words: 509 (the access point cannot be opened), 1000
 * (no S7onlinx.dll, or 100 connections exist). */
TQ4_API bool MPI_A_Einleitung_SimaticNet(int32_t* id, uint16_t* error);

/* Opens the TCP connection to a NetLink gateway, with time-outs of 3 s; otherwise as MPI_A_Einleitung_TCP_IP_Direct.
 * The gateway keeps its own bus settings, so the two addresses are only stored. Error words: 510, 527 to 529, 536,
 * 537, 1000. */
TQ4_API bool MPI_A_Einleitung_NetLink(int32_t* id, char* ipAddress, uint8_t ownAddress, uint8_t highestAddress,
                                      uint16_t* error);

/* The same for a NetLink PRO (port 7777), which joins its bus as station `ownAddress` and finds the baud rate itself.
 * Error words: 510, 593 to 597, 509 (the gateway does not answer), 518, 522, 591, 614, 0x4235, 0x4265 (it cannot
 * join), 1000. */
TQ4_API bool MPI_A_Einleitung_NetLinkPro_TCP_AutoBaud(int32_t* id, char* ipAddress, uint8_t ownAddress,
                                                      uint8_t highestAddress, uint16_t* error);

/* As above, with the standard bus parameters of PROFIBUS DP or of MPI. `baudIndex` 0..9 stands for 9.6, 19.2, 45.45,
 * 93.75, 187.5, 500, 1500, 3000, 6000 and 12000 kbit/s; a higher one gives 510 and leaves `id` as it is. MPI runs at
 * 187.5 kbit/s for the indexes 0, 2, 3 and 5, which it does not have. */
TQ4_API bool MPI_A_Einleitung_NetLinkPro_TCP_SelectBaud(int32_t* id, char* ipAddress, uint8_t ownAddress,
                                                        uint8_t highestAddress, bool profibusDp, uint16_t baudIndex,
                                                        uint16_t* error);

/* The addresses of the stations on the MPI or PROFIBUS line, after an opener. `stations` needs room for 255 numbers.
 * Error words: 590 (ISO-on-TCP has no such list), 509 (also for an unknown id), 517 (the list cannot be evaluated). */
TQ4_API bool MPI_A_GetErreichbareTeilnehmer(int32_t id, int32_t* stations, int32_t* count, uint16_t* error);

/* Connects to the PLC with that MPI or DP address, 0..126; ISO-on-TCP has no use for it. Forgets any routing data.
 * Error words: 509 (also for an unknown id), 510, 0x4116 (the station refuses). */
TQ4_API bool MPI_A_KommuZumAGAufbauen(int32_t id, uint8_t plcAddress, uint16_t* error);

/* Names a CPU in another subnet for MPI_A_KommuZumAGAufbauen_Routen: `slot` 0..31, `rack` 0..7, `mpiDpAddress` 0..126
 * and the two words of the subnet id, which must not both be 0. If `targetIsMpiDp`, the CPU is the station
 * `mpiDpAddress` and `ipAddress` may be null; else it is the host `ipAddress`, a dotted text of at most 50 characters.
 * `error` is written only for a bad argument (510): not on success, and not for an unknown id. */
TQ4_API bool MPI_A_SetRoutingData(int32_t id, uint8_t slot, uint8_t rack, uint8_t mpiDpAddress, char* ipAddress,
                                  uint16_t subnetIdHigh, uint16_t subnetIdLow, bool targetIsMpiDp, uint16_t* error);

/* Connects through the station `plcAddress` to the CPU that MPI_A_SetRoutingData has named.
 * Error words: 510 (also without routing data), 509, 0x4116. */
TQ4_API bool MPI_A_KommuZumAGAufbauen_Routen(int32_t id, uint8_t plcAddress, uint16_t* error);

/* Ends the communication and deletes the connection; the id is invalid afterwards. False (510) only for an unknown id.
 * `error` is not cleared: it becomes 509 when the leave-taking failed and 513 when the COM port could not be closed,
 * and the result is true all the same. */
TQ4_API bool MPI_A_KommuBeenden(int32_t id, uint16_t* error);

/* The first service access point that the next NetLink connect tries. False for an unknown id. */
TQ4_API bool MPI_A_SetNetLink_SSAP(int32_t id, uint8_t sap);

/* Stored, but used by no exchange. False for an unknown id. */
TQ4_API bool MPI_A_SetZRTRFC1006_SSAP(int32_t id, uint8_t tsap);

/* How long a serial adapter may take to begin its answer. Less than 200 ms is refused, less than 2500 ms counts as
 * 2500. False also for an unknown id. */
TQ4_API bool MPI_A_SetTimeOut_RS232(int32_t id, uint16_t milliseconds);

/* A value other than 0 makes the next DB read that takes more than one request (MPI_QRX_ReadDBByte, and unless
 * MPI6_ChangeProtocolTypeForV5Functions is on, MPI_A_ReadDBByte and MPI_A_ReadDBWort) end with 605 before it asks the
 * PLC anything. That read clears it, and so does a 0; other reads leave it set. Always true. */
TQ4_API bool MPI_A_SetReadDBCancelVar(int32_t id, uint8_t cancel);

#ifdef __cplusplus
}
#endif

#endif
