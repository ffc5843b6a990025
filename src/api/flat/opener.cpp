#include "api/flat/opener.h"

#include "api/flat/call.h"
#include "tq4/mpi_v2/connection.h"

namespace tq4::api {
namespace {

ErrorWord introduce(std::int32_t id, const Introduction& introduction) {
  short plcError = 0;
  const short result = MPI_V2_EinleitungsSequenz(id, introduction.highestAddress, introduction.ownAddress, &plcError);
  const ErrorWord error = flatError(result, errorWord(&plcError));
  if (error != 0) {
    introduction.closeLink(id);
  }
  return error;
}

}  // namespace

bool openConnection(std::uint16_t kind, std::int32_t* id, std::uint16_t* error,
                    const std::function<int(std::int32_t id)>& openLink,
                    const std::optional<Introduction>& introduction) noexcept {
  int created = -1;
  const bool opened = flatResult(error, [&]() -> int {
    if (id == nullptr) {
      return errors::kBadArgument;
    }
    if (!MPI_V2_NeueInstanzAnlegen(&created, kind)) {
      return kNoConnection;
    }
    const int result = openLink(created);
    return result == 0 && introduction ? introduce(created, *introduction) : result;
  });
  if (!opened) {
    MPI_V2_InstanzLoeschen(created);
  }
  if (id != nullptr) {
    *id = opened ? created : -1;
  }
  return opened;
}

}  // namespace tq4::api
