#include "api/flat/call.h"
#include "api/flat/opener.h"
#include "tq4/mpi6/connection.h"
#include "tq4/mpi_a/connection.h"
#include "tq4/mpi_v2/connection.h"
#include "tq4/mpi_v2/hosted.h"

using namespace tq4;
using namespace tq4::api;

namespace {

ErrorWord loadLibrary() {
  const bool loaded = MPI_V2_SimaticManagerDLLFunktionenSindGeladen() || MPI_V2_SimaticManagerDLLFunktionenLaden();
  return loaded ? 0 : kNoConnection;
}

// After a failure the connection is deleted, which closes the access point.
ErrorWord openAccessPoint(std::int32_t id) {
  char name[] = "S7Online";
  int error = 0;
  return SimaticManager_OpenS7online(id, name, &error) >= 0 && error == 0 ? 0 : errors::kCommunication;
}

}  // namespace

// Without the library no connection is made, and the id is left as it was.
bool MPI_A_Einleitung_SimaticNet(int32_t* id, uint16_t* error) {
  if (id != nullptr && error != nullptr && !flatResult(error, loadLibrary)) {
    return false;
  }
  return openConnection(TQ4_S7ONLINE, id, error, openAccessPoint,
                        Introduction{.highestAddress = 31, .ownAddress = 0, .closeLink = SimaticManager_CloseS7online});
}

bool MPI6_Open_SimaticNet(int32_t* id, uint16_t* error) { return MPI_A_Einleitung_SimaticNet(id, error); }
