/* Opening, connecting and closing. tq4/mpi_a/connection.h describes the twins. */
#ifndef TQ4_MPI6_CONNECTION_H
#define TQ4_MPI6_CONNECTION_H

#include "tq4/types.h"

#ifdef __cplusplus
extern "C" {
#endif

/* MPI_A_Einleitung_TCP_IP_Direct */
TQ4_API bool MPI6_OpenTcpIp(int32_t* id, char* ipAddress, int32_t slot, uint16_t* error);

/* As MPI6_OpenTcpIp, for an S7-1200: slot 0, and the connection is put into S7-1200 mode. */
TQ4_API bool MPI6_OpenTcpIp_S71200(int32_t* id, char* ipAddress, uint16_t* error);

/* MPI_A_Einleitung_RS232 */
TQ4_API bool MPI6_OpenRS232(int32_t* id, uint16_t comNumber, int32_t baudRate, uint8_t ownAddress,
                            uint8_t highestAddress, bool* portWasOpen, uint16_t* error);

/* MPI_A_Einleitung_SimaticNet */
TQ4_API bool MPI6_Open_SimaticNet(int32_t* id, uint16_t* error);

/* MPI_A_Einleitung_NetLink */
TQ4_API bool MPI6_OpenNetLink(int32_t* id, char* ipAddress, uint8_t ownAddress, uint8_t highestAddress,
                              uint16_t* error);

/* MPI_A_Einleitung_NetLinkPro_TCP_AutoBaud */
TQ4_API bool MPI6_Open_NetLinkPro_TCP_AutoBaud(int32_t* id, char* ipAddress, uint8_t ownAddress, uint8_t highestAddress,
                                               uint16_t* error);

/* MPI_A_Einleitung_NetLinkPro_TCP_SelectBaud */
TQ4_API bool MPI6_Open_NetLinkPro_TCP_SelectBaud(int32_t* id, char* ipAddress, uint8_t ownAddress,
                                                 uint8_t highestAddress, bool profibusDp, uint16_t baudIndex,
                                                 uint16_t* error);

/* MPI_A_GetErreichbareTeilnehmer */
TQ4_API bool MPI6_GetAccessibleNodes(int32_t id, int32_t* stations, int32_t* count, uint16_t* error);

/* MPI_A_KommuZumAGAufbauen */
TQ4_API bool MPI6_ConnectToPLC(int32_t id, uint8_t plcAddress, uint16_t* error);

/* MPI_A_SetRoutingData */
TQ4_API bool MPI6_SetRoutingData(int32_t id, uint8_t slot, uint8_t rack, uint8_t mpiDpAddress, char* ipAddress,
                                 uint16_t subnetIdHigh, uint16_t subnetIdLow, bool targetIsMpiDp, uint16_t* error);

/* MPI_A_KommuZumAGAufbauen_Routen */
TQ4_API bool MPI6_ConnectToPLCRouting(int32_t id, uint8_t plcAddress, uint16_t* error);

/* MPI_A_KommuBeenden */
TQ4_API bool MPI6_CloseCommunication(int32_t id, uint16_t* error);

#ifdef __cplusplus
}
#endif

#endif
