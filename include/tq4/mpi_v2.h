/* The instance API of TQ4_V2_MPI (C++ linkage).
 *
 * Unless a function says otherwise:
 * - `id` is what MPI_V2_NeueInstanzAnlegen gave. An unknown id gives -32768 (false where the result is a bool) and
 *   touches nothing.
 * - A result of 0 means that the dialogue with the PLC ran to its end. Whether the PLC did what it was asked stands in
 *   `error`: a call has succeeded only when BOTH are 0.
 * - A small negative result names the step of the dialogue that failed, 0x8001 (as a short, -32767) a service that the
 *   connection's transport does not offer, 510 a null pointer or another bad argument.
 * - Texts are zero-terminated and in code page 1252.
 *
 * The library has no threads and no locks: call it from one thread at a time.
 */
#ifndef TQ4_MPI_V2_H
#define TQ4_MPI_V2_H

#include "tq4/mpi_v2/archives.h"
#include "tq4/mpi_v2/block_status.h"
#include "tq4/mpi_v2/blocks.h"
#include "tq4/mpi_v2/bus_parameters.h"
#include "tq4/mpi_v2/connection.h"
#include "tq4/mpi_v2/control.h"
#include "tq4/mpi_v2/conversions.h"
#include "tq4/mpi_v2/diagnostics.h"
#include "tq4/mpi_v2/gateways.h"
#include "tq4/mpi_v2/hosted.h"
#include "tq4/mpi_v2/jobs.h"
#include "tq4/mpi_v2/netlink_management.h"
#include "tq4/mpi_v2/netlink_pro_management.h"
#include "tq4/mpi_v2/network.h"
#include "tq4/mpi_v2/operands.h"
#include "tq4/mpi_v2/routing.h"
#include "tq4/mpi_v2/serial.h"
#include "tq4/mpi_v2/settings.h"
#include "tq4/mpi_v2/stacks.h"
#include "tq4/mpi_v2/stations.h"
#include "tq4/mpi_v2/szl.h"
#include "tq4/mpi_v2/szl_identity.h"
#include "tq4/mpi_v2/szl_resources.h"
#include "tq4/mpi_v2/szl_state.h"
#include "tq4/mpi_v2/transfers.h"
#include "tq4/mpi_v2/variable_status.h"

#endif
