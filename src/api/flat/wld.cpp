#include "tq4/mpi6/wld.h"

#include "api/flat/call.h"
#include "archive/wld_transfer.h"

using namespace tq4;
using namespace tq4::api;

bool MPI6_WriteDBFromWldToPlc(int32_t id, const char* fileName, uint16_t db, uint8_t overwrite, uint16_t* error) {
  return flatCall(id, {fileName}, error, [&](TMPI_V2Class& connection) {
    return db != 0 ? wld::downloadDb(connection, fileName, db, overwrite != 0) : errors::kBadArgument;
  });
}

bool MPI6_ReadDBFromPlcAndWriteToWld(int32_t id, const char* fileName, uint16_t db, uint16_t* error) {
  return flatCall(id, {fileName}, error, [&](TMPI_V2Class& connection) {
    return db != 0 ? wld::uploadDb(connection, fileName, db) : errors::kBadArgument;
  });
}

bool MPI6_GetDBNrInWldFile(int32_t id, const char* fileName, uint16_t* numbers, uint16_t* count, uint16_t capacity,
                           uint16_t* error) {
  return flatResult(error, [&] {
    if (count == nullptr) {
      return errors::kBadArgument;
    }
    *count = 0;
    if (findInstance(id) == nullptr || anyNull(fileName, numbers)) {
      return errors::kBadArgument;
    }
    std::vector<std::uint16_t> found;
    const ErrorWord failure = wld::listDbs(fileName, capacity, found);
    if (failure == 0) {
      std::copy(found.begin(), found.end(), numbers);
      *count = static_cast<uint16_t>(found.size());
    }
    return failure;
  });
}
