/* The trace file, and the texts of error words and diagnostic events. */
#ifndef TQ4_MPI_V2_DIAGNOSTICS_H
#define TQ4_MPI_V2_DIAGNOSTICS_H

#include "tq4/types.h"

/* Room for any text of MPI_V2_MPI_GetDLLError and MPI_V2_MPI_GetEreignisStr. */
#define MPI_V2_TEXT_SIZE 128

/* Starts to record all bytes of the connection in C:\TRACE_S7_<id>.TXT (on Linux: in the current folder), which is
 * created anew. The bytes of a PLC password appear as **. The SIMATIC NET and Brenta transports record nothing.
 * True when the trace is on, also when it was already. */
TQ4_API bool MPI_V2_TraceFileOeffnen(int id);

/* Ends the trace, if there is one; deleting the connection does so too. */
TQ4_API bool MPI_V2_TraceFileSchliessen(int id);

/* Puts a line of the host's own into the trace, if there is one. */
TQ4_API void MPI_V2_MPI_WriteHintInTraceDatei(int id, char* text);

/* The English text of an error word, or "Unknown Errorcode: 0x...". An unknown id, -1 included, leaves `text` as it
 * is. MPI_A_GetDLLErrorEng needs no connection and knows more of the library's own words. */
TQ4_API void MPI_V2_MPI_GetDLLError(int id, char* text, unsigned short errorWord);

/* The English text of an event id from the diagnostic buffer: 1, or 0 and an empty text when there is none. With
 * `allowGeneric`, an id without a text of its own is looked up again with bits 8 to 11 (its second hexadecimal digit,
 * which says whether the event comes or goes and where it arose) cleared: so module diagnostics (0x8xxx) and the
 * standard user events (0x9xxx) are found too, by one text for every value of that digit. */
TQ4_API int MPI_V2_MPI_GetEreignisStr(unsigned short eventId, char* text, int allowGeneric);

/* Does nothing: the library never shows a message of its own. */
TQ4_API void MPI_V2_MPI_SchnittstellenFehlerAnzeigen(short errorWord);

#endif
