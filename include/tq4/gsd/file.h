// Loading and deleting a GSD file, and two parsers for lines that the host reads itself.
#ifndef TQ4_GSD_FILE_H
#define TQ4_GSD_FILE_H

#include "tq4/gsd/records.h"

// Loads a file into a new record, which the host then owns. Null when the file cannot be read, needs more than 12000
// stored lines, or has a path of more than 354 characters. The second argument is not used.
GSD_API GSD_DATEI_VERWALTUNG_STRUCT* GSD_GSDDateiInVerwaltungsStructEinlesen(char* path,
                                                                             GSD_DATEI_VERWALTUNG_STRUCT* ignored);

// Frees a record with its lines, definitions and text lists. Always 1, also for null.
GSD_API int GSD_GSDDateiVerwaltungsStrukturLoeschen(GSD_DATEI_VERWALTUNG_STRUCT* record);

// The index of the first of `count` records that was loaded by exactly this path (case matters), or -1.
GSD_API int GSD_GetIndexVonGSDDateiInGsdDateiVerwaltStructArray(GSD_DATEI_VERWALTUNG_STRUCT** records, int count,
                                                                char* path);

// Reads a list such as "0x10, 5, 255". `bytes` needs room for every value, GSD_PARAMETER_SIZE at the most.
// GSD_ERROR_ARGUMENT for an empty text; GSD_ERROR_BYTE_LIST for no value, too many, or one that is not a byte, in which
// case the values before it stay stored and counted.
GSD_API int GSD_HexAngabeLesen(char* text, char separator, unsigned char* bytes, unsigned short* count);

// The same for the list behind the first "=" of `line`, from which it removes the blanks in place. The separator is
// always a comma. 1 for success, 0 for failure.
GSD_API int GSD_AngabeIstGleichHexWerteAuswerten(char* line, char ignored, unsigned char* bytes, unsigned short* count);

#endif
