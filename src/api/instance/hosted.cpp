#include "tq4/mpi_v2/hosted.h"

#include "api/guard.h"
#include "transport/tcp/brenta/binding.h"
#include "transport/tcp/s7online/binding.h"
#include "transport/tcp/s7online/s7online.h"

using namespace tq4;
using namespace tq4::api;

bool MPI_V2_MPI_V2_BrentaMitFunktionenLaden() {
  return guarded(false, [] { return brenta::brentaLibrary.load(); });
}

bool MPI_V2_MPI_V2_BrentaDLLFreigeben() {
  brenta::brentaLibrary.unload();
  return true;
}

bool MPI_V2_SimaticManagerDLLFunktionenLaden() {
  return guarded(false, [] { return s7online::s7OnlineLibrary.load(); });
}

bool MPI_V2_SimaticManagerDLLFunktionenSindGeladen() { return s7online::s7OnlineLibrary.isLoaded(); }

bool MPI_V2_SimaticManagerDLLFreigeben() {
  s7online::s7OnlineLibrary.unload();
  return true;
}

int SimaticManager_OpenS7online(int id, char* accessPoint, int* error) {
  return withConnection<int>(id, kUnknownId, [&](TMPI_V2Class& connection) {
    if (!anyNull(accessPoint, error)) {
      return s7online::S7Online_ZugangspunktOeffnen(connection, accessPoint, *error);
    }
    // As a result, 510 would pass for a handle.
    if (error != nullptr) {
      *error = errors::kBadArgument;
    }
    return s7online::kNoAccessPoint;
  });
}

int SimaticManager_CloseS7online(int id) {
  return withConnection(id, 0, [](TMPI_V2Class& connection) {
    s7online::S7Online_ZugangspunktSchliessen(connection);
    return 1;
  });
}
