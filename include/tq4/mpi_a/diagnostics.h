/* Error texts, the trace file and the library's version. */
#ifndef TQ4_MPI_A_DIAGNOSTICS_H
#define TQ4_MPI_A_DIAGNOSTICS_H

#include "tq4/types.h"

#ifdef __cplusplus
extern "C" {
#endif

/* Room for any text of MPI_A_GetDLLError and MPI_A_GetDLLErrorEng. */
#define MPI_A_ERROR_TEXT_SIZE 138

/* The German or English text of an error word, in code page 1252. A word without one, such as 1000 (no connection
 * could be created), gives "Fehlercode unbekannt (<word>)" or "Error number is unknown!". Pass -1 as `id`: with the id
 * of a connection the words 544, 591, 599 and 606 to 617 have no text, nor in English 503 and 603 to 605. False, with
 * `text` untouched, for an unknown id. */
TQ4_API bool MPI_A_GetDLLError(int32_t id, char* text, uint16_t errorWord);
TQ4_API bool MPI_A_GetDLLErrorEng(int32_t id, char* text, uint16_t errorWord);

/* Starts to record all bytes of the connection in C:\TRACE_S7_<id>.TXT (on Linux: in the current folder), which is
 * created anew. 1 when the trace is on; 0 for an unknown id or a file that cannot be created. */
TQ4_API int32_t MPI_A_TraceFileOeffnen(int32_t id);

/* Ends the trace, if there is one. Always 1. */
TQ4_API int32_t MPI_A_TraceFileSchliessen(int32_t id);

/* Writes "V6.10"; `text` needs 6 bytes. */
TQ4_API bool MPI_A_GetVersionVonDLL(char* text);

#ifdef __cplusplus
}
#endif

#endif
