#include "api/flat/call.h"
#include "api/flat/opener.h"
#include "tq4/mpi6/connection.h"
#include "tq4/mpi_a/connection.h"
#include "tq4/mpi_v2/connection.h"
#include "tq4/mpi_v2/hosted.h"

using namespace tq4;
using namespace tq4::api;

namespace {

ErrorWord openAccessPoint(std::int32_t id) {
  if (!MPI_V2_SimaticManagerDLLFunktionenSindGeladen() && !MPI_V2_SimaticManagerDLLFunktionenLaden()) {
    return kNoConnection;
  }
  char name[] = "S7Online";
  int error = 0;
  if (SimaticManager_OpenS7online(id, name, &error) < 0 || error != 0) {
    SimaticManager_CloseS7online(id);
    return errors::kCommunication;
  }
  return 0;
}

}  // namespace

bool MPI_A_Einleitung_SimaticNet(int32_t* id, uint16_t* error) {
  return openConnection(TQ4_S7ONLINE, id, error, openAccessPoint,
                        Introduction{.highestAddress = 31, .ownAddress = 0, .closeLink = SimaticManager_CloseS7online});
}

bool MPI6_Open_SimaticNet(int32_t* id, uint16_t* error) { return MPI_A_Einleitung_SimaticNet(id, error); }
