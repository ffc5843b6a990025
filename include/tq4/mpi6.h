/* The flat API with English names: C linkage, cdecl. Compiles as C99 and as C++.
 *
 * A session is: an opener (MPI6_Open...), which gives the connection id; MPI6_ConnectToPLC; any number of reads, writes
 * and queries; MPI6_CloseCommunication. Results and error words follow the rules at the top of tq4/mpi_a.h, and the
 * two families share their connection ids.
 */
#ifndef TQ4_MPI6_H
#define TQ4_MPI6_H

#include "tq4/mpi6/connection.h"
#include "tq4/mpi6/conversions.h"
#include "tq4/mpi6/diagnostics.h"
#include "tq4/mpi6/operands.h"
#include "tq4/mpi6/plc.h"
#include "tq4/mpi6/wld.h"

#endif
