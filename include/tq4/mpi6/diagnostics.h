/* A sign of life. */
#ifndef TQ4_MPI6_DIAGNOSTICS_H
#define TQ4_MPI6_DIAGNOSTICS_H

#include "tq4/types.h"

#ifdef __cplusplus
extern "C" {
#endif

/* Always true; a host calls it to see that the library is there. */
TQ4_API bool MPI6_GetVersionOrvex(void);

#ifdef __cplusplus
}
#endif

#endif
