/*
 * Calls exports of both headers from C++ and exits with 0 only if an instance can be created and
 * deleted and a missing file yields null.
 */
#include <tq4/gsd.h>
#include <tq4/mpi_v2.h>

int main() {
  int id = -1;
  char missing[] = "missing.gsd";
  const bool worked = MPI_V2_NeueInstanzAnlegen(&id, TQ4_ISO_ON_TCP) && MPI_V2_InstanzLoeschen(id) &&
                      GSD_GSDDateiInVerwaltungsStructEinlesen(missing, nullptr) == nullptr;
  return worked ? 0 : 1;
}
