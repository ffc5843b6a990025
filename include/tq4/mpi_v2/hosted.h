/* The transports that run through another maker's client library: the Brenta communication server and SIMATIC NET.
 * mpi_v2.h states the conventions.
 *
 * A client library is loaded once for the whole process, and is never looked for in the current folder. Close the
 * connections that use it before freeing it; while it is not loaded, their services fail at their first step.
 */
#ifndef TQ4_MPI_V2_HOSTED_H
#define TQ4_MPI_V2_HOSTED_H

#include "tq4/types.h"

/* Loads Brenta.dll for TQ4_BRENTA_SERIAL and TQ4_BRENTA_RFC1006. False, with nothing loaded, when it is missing or
 * lacks one of its 16 entry points. MPI_V2_EinleitungsSequenz comes next.
 *
 * The steps of a Brenta connection name their failures in the result: 0x223 no server, 0x224 no adapter, 0x225 no line
 * (also before the introduction, and while the line of an earlier connect exists), 0x226 no station list, 0x227 line
 * not disconnected, 0x229 line not connected, 0x22A PDU size not negotiated, 0x22B the PLC refused the setup. */
TQ4_API bool MPI_V2_MPI_V2_BrentaMitFunktionenLaden();

/* Frees Brenta.dll if it is loaded, as unloading this library does. Always true. */
TQ4_API bool MPI_V2_MPI_V2_BrentaDLLFreigeben();

/* Loads S7onlinx.dll for TQ4_S7ONLINE. False, with nothing loaded, when it is missing or lacks an entry point. */
TQ4_API bool MPI_V2_SimaticManagerDLLFunktionenLaden();

/* Whether S7onlinx.dll is loaded. */
TQ4_API bool MPI_V2_SimaticManagerDLLFunktionenSindGeladen();

/* Frees S7onlinx.dll if it is loaded. Always true. */
TQ4_API bool MPI_V2_SimaticManagerDLLFreigeben();

/* Opens the access point of that name, usually "S7Online", after closing the one that the connection had.
 * MPI_V2_EinleitungsSequenz comes next. Returns the handle of SIMATIC NET, which is negative on failure, with its error
 * number in `error`: -1 and 65535 when S7onlinx.dll is not loaded, -1 and 510 without a name. */
TQ4_API int SimaticManager_OpenS7online(int id, char* accessPoint, int* error);

/* Closes the access point if it is open, as MPI_V2_MPI_KommunikationAbschliessen and MPI_V2_InstanzLoeschen do.
 * Returns 1, and 0 for an unknown id. */
TQ4_API int SimaticManager_CloseS7online(int id);

#endif
