#include "api/flat/call.h"
#include "s7/status_operands.h"
#include "tq4/mpi_qrx.h"

using namespace tq4;
using namespace tq4::api;

namespace {

template <class Value>
bool readLongRun(int id, OperandAddress address, Value* values, TQ4_ULONG count, unsigned short* error) {
  constexpr std::size_t kMostValues = 65535;

  return flatCall(id, {values}, error, [&](TMPI_V2Class& connection) {
    return count <= kMostValues ? readByStatus(connection, address, std::span{values, count}, Cancel::Obeyed)
                                : errors::kBadArgument;
  });
}

}  // namespace

bool MPI_QRX_ReadEingangsByte(int id, unsigned short start, TQ4_ULONG count, unsigned char* values,
                              unsigned short* error) {
  return readLongRun(id, {TQ4_INPUTS, start}, values, count, error);
}

bool MPI_QRX_ReadPeripherieEingangsByte(int id, unsigned short start, TQ4_ULONG count, unsigned char* values,
                                        unsigned short* error) {
  return readLongRun(id, {TQ4_PERIPHERALS, start}, values, count, error);
}

bool MPI_QRX_ReadAusgangsByte(int id, unsigned short start, TQ4_ULONG count, unsigned char* values,
                              unsigned short* error) {
  return readLongRun(id, {TQ4_OUTPUTS, start}, values, count, error);
}

bool MPI_QRX_ReadMerkerByte(int id, unsigned short start, TQ4_ULONG count, unsigned char* values,
                            unsigned short* error) {
  return readLongRun(id, {TQ4_FLAGS, start}, values, count, error);
}

bool MPI_QRX_ReadDBByte(int id, unsigned short start, TQ4_ULONG count, unsigned char* values, unsigned short db,
                        unsigned short* error) {
  return readLongRun(id, {TQ4_DATA_BLOCK, start, db}, values, count, error);
}

bool MPI_QRX_ReadTimer(int id, unsigned short first, TQ4_ULONG count, unsigned short* values, unsigned short* error) {
  return readLongRun(id, {TQ4_TIMERS, first}, values, count, error);
}

bool MPI_QRX_ReadCounter(int id, unsigned short first, TQ4_ULONG count, unsigned short* values, unsigned short* error) {
  return readLongRun(id, {TQ4_COUNTERS, first}, values, count, error);
}

bool MPI_V2_ReadDBByte(int id, unsigned short start, unsigned short count, unsigned char* values, unsigned short db,
                       unsigned short* error) {
  return flatCall(id, {values}, error, [&](TMPI_V2Class& connection) {
    return count <= kMostBytesByStatus
               ? readByStatus(connection, {TQ4_DATA_BLOCK, start, db}, {values, count}, Cancel::Ignored)
               : errors::kBadArgument;
  });
}
