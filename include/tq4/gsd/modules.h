// The modules of a station. The functions that take a list fill list[first] to list[first + count - 1] from the `count`
// modules that follow `startLine`. `count` must not be 0. They stop at the first module that fails, and give
// GSD_ERROR_MODULE when the file has too few.
#ifndef TQ4_GSD_MODULES_H
#define TQ4_GSD_MODULES_H

#include "tq4/gsd/records.h"

// ADDS the number of modules to *count: set it to 0 first.
GSD_API int GSD_GetAnzahlModule(GSD_DATEI_VERWALTUNG_STRUCT* record, int* count, int startLine);

// Fills name (without leading blanks), identifierBytes and identifierCount; GSD_ERROR_ARGUMENT when one of the records,
// or its name or identifierBytes, is null. GSD_ERROR_MODULE unless the line has a quoted name of at most 70 characters
// and 1 to 244 identifier bytes of 0 to 255 each. The record of the module that fails is left partly filled: its name
// is written all the same as far as the line has one (up to the next quote, or 71 characters), and behind a good name
// the bytes before the one that failed stand in identifierBytes, with their number in identifierCount (244 for a line
// with more).
GSD_API int GSD_GetAlleModulStringsUndKennungsBytes(GSD_DATEI_VERWALTUNG_STRUCT* record, GSD_Liste_Struct** list,
                                                    unsigned short first, unsigned short count, int startLine);

// The same for one module, counted from 1; the name keeps its leading blanks. `name` has GSD_MODULE_NAME_SIZE bytes and
// `bytes` has GSD_IDENTIFIER_SIZE. A failure leaves them as it leaves a record above, but the name empty when there is
// no such module or no quote, and *count 0 when the name is at fault.
GSD_API int GSD_GetModulStringUndKennungsBytes(GSD_DATEI_VERWALTUNG_STRUCT* record, int index, char* name,
                                               unsigned char* bytes, unsigned short* count, int startLine);

// Fills moduleNumber from the line after each Module line, which must hold a decimal number of 1 to 32767 and nothing
// else, not even a comment; otherwise GSD_ERROR_GENERAL. *failed is false only when the result is 0.
GSD_API int GSD_GetAlleModulNummernAusGSD(GSD_DATEI_VERWALTUNG_STRUCT* record, GSD_Liste_Struct** list,
                                          unsigned short first, unsigned short count, bool* failed, int startLine);

// Sets preset to 1 for each module with "Preset = 1" and leaves the others as they are. GSD_ERROR_PRESET when a value
// is not a number.
GSD_API int GSD_GetAllePresetModuleAusGSD(GSD_DATEI_VERWALTUNG_STRUCT* record, GSD_Liste_Struct** list,
                                          unsigned short first, unsigned short count, bool* anyPreset, int startLine);

// The input and output BYTES that a module's identifier describes, and whether each is organised in words (1) or not
// (0); a one-byte identifier sets both word flags alike. 1 for success; 0 for a null pointer, or unless the bytes are
// exactly one identifier of the general or of the special format.
GSD_API int GSD_GetEAAnzahlBytesAusGSDKennungsByte(GSD_Liste_Struct* module, unsigned short* inputBytes,
                                                   unsigned short* outputBytes, int* outputWords, int* inputWords);

#endif
