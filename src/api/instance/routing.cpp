#include "tq4/mpi_v2/routing.h"

#include "api/outputs.h"
#include "core/routing.h"

using namespace tq4;
using namespace tq4::api;

bool MPI_V2_MPIRoutingStructUebernehmen(int id, MPI_DLL_ROUTING_STRUCT* source) {
  return withConnection(id, false, [&](TMPI_V2Class& connection) {
    return source != nullptr && namesOneCpu(*source) &&
           MPI_V2_MPIRoutingStructKopieren(&connection.RoutingZiel, source);
  });
}

bool MPI_V2_MPIRoutingStructKopieren(MPI_DLL_ROUTING_STRUCT* destination, MPI_DLL_ROUTING_STRUCT* source) {
  return !anyNull(destination, source) && Routing_StructKopieren(*destination, *source);
}

bool MPI_V2_MPIRoutingStructKopieren(int id, MPI_DLL_ROUTING_STRUCT* destination, MPI_DLL_ROUTING_STRUCT* source) {
  return findInstance(id) != nullptr && MPI_V2_MPIRoutingStructKopieren(destination, source);
}

bool MPI_V2_MPI_ResetMPIRoutingStruct(MPI_DLL_ROUTING_STRUCT* record) {
  if (record == nullptr) {
    return false;
  }
  Routing_StructReset(*record);
  return true;
}

bool MPI_V2_MPIRoutingStructInDateiSchreiben(MPI_DLL_ROUTING_STRUCT* record, unsigned char useRouting, char* file,
                                             char* section) {
  return !anyNull(record, file) &&
         guarded(false, [&] { return Routing_StructInDateiSchreiben(*record, useRouting, file, hostText(section)); });
}

bool MPI_V2_MPIRoutingStructAusDateiLesen(MPI_DLL_ROUTING_STRUCT* record, unsigned char* useRouting, char* file,
                                          char* section) {
  return !anyNull(record, useRouting, file) &&
         guarded(false, [&] { return Routing_StructAusDateiLesen(*record, *useRouting, file, hostText(section)); });
}
