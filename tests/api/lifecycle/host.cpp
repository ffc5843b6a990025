// A host that ends with everything still open that the library's shut-down has to deal with: the capture library and
// the Brenta library loaded, and a connection with its trace file.
#include <cstdio>

#include "tq4/mpi_v2.h"

int main() {
  int id = -1;
  const bool ready = MPI_V2_WinPcapMitFunktionenLaden() && MPI_V2_MPI_V2_BrentaMitFunktionenLaden() &&
                     MPI_V2_NeueInstanzAnlegen(&id, TQ4_ISO_ON_TCP) && MPI_V2_TraceFileOeffnen(id);
  std::fprintf(stderr, ready ? "ready\n" : "not ready\n");
  return ready ? 0 : 1;
}
