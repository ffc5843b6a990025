/* The stations on an MPI or PROFIBUS line. mpi_v2.h states the conventions. */
#ifndef TQ4_MPI_V2_STATIONS_H
#define TQ4_MPI_V2_STATIONS_H

#include "tq4/types.h"

/* Fetches the raw station list into a buffer of 512 bytes, after the introduction. `length` may be null; a PC adapter
 * leaves it alone, since its list ends with DLE ETX. Not offered by ISO-on-TCP and the USB cable. */
TQ4_API short MPI_V2_MPI_ErreichbareTeilnehmer(int id, unsigned char* list, unsigned short* length);

/* Turns a raw list of the given TQ4_TRANSPORT (not necessarily the connection's) into rising station numbers.
 * `stations` needs room for one number per byte of the list; a PC adapter's list is taken to have up to 300 bytes.
 * Returns 0, 517 for a list that cannot be read or a null pointer, 0x8001 for a transport without such a list (pass
 * TQ4_BRENTA_SERIAL for both Brenta lines), and -1 for an unknown id. */
TQ4_API short MPI_V2_MPI_ErreichbareTeilnehmerAuswerten(int id, unsigned short transport, unsigned char* list,
                                                        unsigned short length, short* stations, short* count);

#endif
