/* What every header of TQ4_V2_MPI and gsdtora3 needs. Compiles as C and as C++. */
#ifndef TQ4_TYPES_H
#define TQ4_TYPES_H

#include <stdint.h>
#ifndef __cplusplus
#include <stdbool.h>
#endif

/* 32 bits wide on every system. */
#ifdef _WIN32
typedef long TQ4_LONG;
typedef unsigned long TQ4_ULONG;
#else
typedef int32_t TQ4_LONG;
typedef uint32_t TQ4_ULONG;
#endif

/* Called after each chunk of an archive transfer with the number of bytes moved so far. */
typedef void (*TQ4_PROGRESS_CALLBACK)(TQ4_ULONG bytesSoFar);

/* Marks an export. The DLLs name theirs in a module-definition file instead. */
#ifdef _WIN32
#define TQ4_API
#else
#define TQ4_API __attribute__((visibility("default")))
#endif
#define GSD_API TQ4_API

#endif
