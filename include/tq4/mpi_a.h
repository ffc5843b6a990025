/* The flat API with German names: C linkage, cdecl. Compiles as C99 and as C++.
 *
 * A session is: an opener (MPI_A_Einleitung_...), which gives the connection id; MPI_A_KommuZumAGAufbauen; any number
 * of reads, writes and queries; MPI_A_KommuBeenden. Calls must not overlap, not even on different connections.
 *
 * Unless its comment says otherwise, a function returns true on success and leaves 0 in `error`, its last parameter.
 * On failure it returns false and `error` says why: 510 for an unknown id, a null pointer or an argument out of range,
 * 509 when the exchange with the PLC failed, or the PLC's own word (0x8xxx, 0xDxxx). MPI_A_GetDLLError gives the text.
 */
#ifndef TQ4_MPI_A_H
#define TQ4_MPI_A_H

#include "tq4/mpi_a/connection.h"
#include "tq4/mpi_a/conversions.h"
#include "tq4/mpi_a/diagnostics.h"
#include "tq4/mpi_a/operands.h"
#include "tq4/mpi_a/plc.h"

#endif
