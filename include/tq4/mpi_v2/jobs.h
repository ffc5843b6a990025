/* The jobs of status and control at the level of telegrams: ending them, and sending requests of the host's own.
 * mpi_v2.h states the conventions.
 *
 * A request is an S7 PDU behind six head bytes, the first of which is 0; one shorter than that gives 510. An answer
 * buffer holds 1000 bytes, and may be the buffer of the request. The PDU of an answer stands behind the bytes that the
 * transport keeps in front of it: six at most, none on ISO-on-TCP.
 */
#ifndef TQ4_MPI_V2_JOBS_H
#define TQ4_MPI_V2_JOBS_H

#include "tq4/types.h"

/* Ends the continuous job of any kind that has the number *job. */
TQ4_API short MPI_V2_MPI_AuftragBeenden1(int id, unsigned short* job, short* error);

/* Serial PC adapter only: disables the job; disables and ends it; asks for the CPU's list of jobs, which programming
 * devices do before they start one. */
TQ4_API short MPI_V2_MPI_AuftragBeenden2(int id, unsigned short* job, short* error);
TQ4_API short MPI_V2_MPI_AuftragBeendenGesamt(int id, unsigned short* job, short* error);
TQ4_API short MPI_V2_MPI_AuftragAnkuendigen(int id, short* error);

/* Sends a status single shot and gives the telegram with the values. */
TQ4_API short MPI_V2_MPI_StatusVariableSingleShot(int id, unsigned char* request, unsigned char* answer,
                                                  short requestLength, short* answerLength, short* error);

/* Sends a control single shot and gives the telegram with the return codes, behind six bytes on every transport. */
TQ4_API short MPI_V2_MPI_SteuernVariableSingleShot(int id, unsigned char* request, unsigned char* answer,
                                                   short requestLength, short* answerLength, short* error);

/* Starts a continuous control job and gives its number. */
TQ4_API short MPI_V2_MPI_SteuernVariableKontinuierlichEinleiten(int id, unsigned char* request, unsigned short* job,
                                                                short requestLength, short* error);

/* Sends the poll of a status job, with *job in its last two bytes, and gives the telegram with the values. Error word
 * 507: none has come yet; call again with `receiveOnly` set, which sends nothing. */
TQ4_API short MPI_V2_MPI_StatusVariableKontinuierlichAbfragen(int id, unsigned char* request, unsigned char* answer,
                                                              unsigned short* job, short requestLength,
                                                              short* answerLength, int receiveOnly, short* error);

/* The same for a control job, with error word 520. With `discard` the CPU's telegram is dropped. */
TQ4_API short MPI_V2_MPI_SteuernVariableKontinuierlichAbfahren(int id, unsigned char* request, unsigned char* answer,
                                                               unsigned short* job, short requestLength,
                                                               short* answerLength, int receiveOnly, int discard,
                                                               short* error);

#endif
