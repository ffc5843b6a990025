// gsdtora3: reads PROFIBUS DP device-description (GSD) files. C++ linkage, cdecl, no threads, no exceptions.
//
// Load a file, put queries to the record in any order, delete the record. Unless its comment says otherwise, a function
// returns 0 or a negative GSD_ERROR_* code, and GSD_ERROR_ARGUMENT for a null pointer or a negative start line.
// `startLine` is the index of the stored line at which a query begins to search; 0 is the whole file.
// Keywords may be written in either case, and numbers in decimal or as 0x... Texts are handed out as the file has them.
#ifndef TQ4_GSD_H
#define TQ4_GSD_H

#include "tq4/gsd/file.h"
#include "tq4/gsd/modules.h"
#include "tq4/gsd/parameters.h"
#include "tq4/gsd/records.h"
#include "tq4/gsd/station.h"

#endif
