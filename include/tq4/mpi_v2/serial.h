/* The ports of the PC adapter and of the USB cable. mpi_v2.h states the conventions.
 *
 * On Linux, COM n is /dev/ttyS<n-1> and the cable is /dev/ttyUSB0; when the environment variable TQ4_DEVICES names a
 * folder, they are COM<n> and USB in it. */
#ifndef TQ4_MPI_V2_SERIAL_H
#define TQ4_MPI_V2_SERIAL_H

#include "tq4/types.h"

/* PC adapter: opens COM `comNumber` (1..49) at `baudRate` bit/s with odd parity, after closing the connection's
 * previous port. Returns 0, or 512. A port that is open in this process already is shared as it is, at the rate it was
 * opened with, and *wasOpen is true.
 * Brenta serial line: only notes the two values. Other transports: does nothing and returns 0. */
TQ4_API short MPI_V2_MPI_SchnittstelleOeffnen(int id, unsigned short comNumber, TQ4_LONG baudRate, bool* wasOpen);

/* PC adapter: closes the COM port, unless another PC-adapter connection has that COM number (one that never opened a
 * port has number 1). Deleting a connection leaves its port open. Returns 0, or 513. Other transports: 0. */
TQ4_API short MPI_V2_MPI_SchnittstelleSchliessen(int id);

/* PC adapter: makes the connection use a port that the host has opened and set up: a HANDLE for overlapped I/O, on
 * Linux a non-blocking file descriptor. MPI_V2_MPI_SchnittstelleSchliessen closes it. Returns 0, or 510 for null. */
TQ4_API short MPI_V2_SetClasshandleComID(int id, void* handle);

/* USB cable: opens it, for this connection alone; *wasOpen is false. The cable's device path is fixed, `path` is not
 * read. Returns 0, or 512. Other transports: 0. The cable offers the steps of the link, but no S7 service. */
TQ4_API short MPI_V2_USB_SchnittstelleOeffnen(int id, char* path, bool* wasOpen);

/* USB cable: closes it. Returns 0, or 513. Other transports: 0. */
TQ4_API short MPI_V2_USB_SchnittstelleSchliessen(int id);

#endif
