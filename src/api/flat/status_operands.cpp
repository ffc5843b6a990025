#include "s7/status_operands.h"

#include "api/flat/call.h"
#include "tq4/mpi6/operands.h"
#include "tq4/mpi_a/operands.h"

using namespace tq4;
using namespace tq4::api;

namespace {

template <class Value>
bool readRun(int32_t id, OperandAddress address, Value* values, uint16_t count, uint16_t* error) {
  return flatCall(id, {values}, error, [&](TMPI_V2Class& connection) {
    return address.lacksDb() ? errors::kBadArgument : readOnChosenPath(connection, address, std::span{values, count});
  });
}

template <class Value>
bool writeRun(int32_t id, OperandAddress address, const Value* values, uint16_t count, uint16_t* error) {
  return flatCall(id, {values}, error, [&](TMPI_V2Class& connection) {
    return address.lacksDb() ? errors::kBadArgument : writeOnChosenPath(connection, address, std::span{values, count});
  });
}

template <class Value>
bool readMixed(int32_t id, const uint16_t* dbs, const uint16_t* addresses, uint16_t count, Value* values,
               uint16_t* error) {
  return flatCall(id, {dbs, addresses, values}, error, [&](TMPI_V2Class& connection) {
    return MPIA_MixLesenDB(connection, {dbs, count}, {addresses, count}, std::span{values, count});
  });
}

}  // namespace

bool MPI6_ChangeProtocolTypeForV5Functions(int32_t id, bool on, uint16_t* error) {
  return flatCall(id, {}, error, [&](TMPI_V2Class& connection) {
    connection.ProtocolTypeForV5Functions = on;
    return 0;
  });
}

bool MPI_A_ReadEingangsByte(int32_t id, uint16_t start, uint16_t count, uint8_t* values, uint16_t* error) {
  return readRun(id, {TQ4_INPUTS, start}, values, count, error);
}

bool MPI_A_ReadEingangsWort(int32_t id, uint16_t start, uint16_t count, uint16_t* values, uint16_t* error) {
  return readRun(id, {TQ4_INPUTS, start}, values, count, error);
}

bool MPI_A_ReadAusgangsByte(int32_t id, uint16_t start, uint16_t count, uint8_t* values, uint16_t* error) {
  return readRun(id, {TQ4_OUTPUTS, start}, values, count, error);
}

bool MPI_A_ReadAusgangsWort(int32_t id, uint16_t start, uint16_t count, uint16_t* values, uint16_t* error) {
  return readRun(id, {TQ4_OUTPUTS, start}, values, count, error);
}

bool MPI_A_ReadMerkerByte(int32_t id, uint16_t start, uint16_t count, uint8_t* values, uint16_t* error) {
  return readRun(id, {TQ4_FLAGS, start}, values, count, error);
}

bool MPI_A_ReadMerkerWort(int32_t id, uint16_t start, uint16_t count, uint16_t* values, uint16_t* error) {
  return readRun(id, {TQ4_FLAGS, start}, values, count, error);
}

bool MPI_A_ReadDBByte(int32_t id, uint16_t start, uint16_t count, uint8_t* values, uint16_t db, uint16_t* error) {
  return readRun(id, {TQ4_DATA_BLOCK, start, db}, values, count, error);
}

bool MPI_A_ReadDBWort(int32_t id, uint16_t start, uint16_t count, uint16_t* values, uint16_t db, uint16_t* error) {
  return readRun(id, {TQ4_DATA_BLOCK, start, db}, values, count, error);
}

bool MPI_A_ReadTimer(int32_t id, uint16_t first, uint16_t count, uint16_t* values, uint16_t* error) {
  return readRun(id, {TQ4_TIMERS, first}, values, count, error);
}

bool MPI_A_ReadCounter(int32_t id, uint16_t first, uint16_t count, uint16_t* values, uint16_t* error) {
  return readRun(id, {TQ4_COUNTERS, first}, values, count, error);
}

bool MPI_A_WriteEingangsByte(int32_t id, uint16_t start, uint16_t count, const uint8_t* values, uint16_t* error) {
  return writeRun(id, {TQ4_INPUTS, start}, values, count, error);
}

bool MPI_A_WriteEingangsWort(int32_t id, uint16_t start, uint16_t count, const uint16_t* values, uint16_t* error) {
  return writeRun(id, {TQ4_INPUTS, start}, values, count, error);
}

bool MPI_A_WriteAusgangsByte(int32_t id, uint16_t start, uint16_t count, const uint8_t* values, uint16_t* error) {
  return writeRun(id, {TQ4_OUTPUTS, start}, values, count, error);
}

bool MPI_A_WriteAusgangsWort(int32_t id, uint16_t start, uint16_t count, const uint16_t* values, uint16_t* error) {
  return writeRun(id, {TQ4_OUTPUTS, start}, values, count, error);
}

bool MPI_A_WriteMerkerByte(int32_t id, uint16_t start, uint16_t count, const uint8_t* values, uint16_t* error) {
  return writeRun(id, {TQ4_FLAGS, start}, values, count, error);
}

bool MPI_A_WriteMerkerWort(int32_t id, uint16_t start, uint16_t count, const uint16_t* values, uint16_t* error) {
  return writeRun(id, {TQ4_FLAGS, start}, values, count, error);
}

bool MPI_A_WriteDBByte(int32_t id, uint16_t start, uint16_t count, const uint8_t* values, uint16_t db,
                       uint16_t* error) {
  return writeRun(id, {TQ4_DATA_BLOCK, start, db}, values, count, error);
}

bool MPI_A_WriteDBWort(int32_t id, uint16_t start, uint16_t count, const uint16_t* values, uint16_t db,
                       uint16_t* error) {
  return writeRun(id, {TQ4_DATA_BLOCK, start, db}, values, count, error);
}

bool MPI_A_WriteTimer(int32_t id, uint16_t first, uint16_t count, uint16_t* values, uint16_t* error) {
  return writeRun(id, {TQ4_TIMERS, first}, values, count, error);
}

bool MPI_A_WriteCounter(int32_t id, uint16_t first, uint16_t count, uint16_t* values, uint16_t* error) {
  return writeRun(id, {TQ4_COUNTERS, first}, values, count, error);
}

bool MPI_A_MixReadDBByte(int32_t id, const uint16_t* dbs, const uint16_t* addresses, uint16_t count, uint8_t* values,
                         uint16_t* error) {
  return readMixed(id, dbs, addresses, count, values, error);
}

bool MPI_A_MixReadDBWort(int32_t id, const uint16_t* dbs, const uint16_t* addresses, uint16_t count, uint16_t* values,
                         uint16_t* error) {
  return readMixed(id, dbs, addresses, count, values, error);
}

bool MPI_A_WriteBitOperand(int32_t id, uint16_t address, uint16_t bit, uint16_t db, char area, const uint16_t* value,
                           uint16_t* error) {
  return flatCall(id, {value}, error, [&](TMPI_V2Class& connection) {
    constexpr std::string_view kAreas = "AQDEIM";
    const uint16_t code = Operanden_KennungAusBuchstabe_MPI6(area).value_or(0);
    const bool valid = kAreas.find(area) != std::string_view::npos && (code == TQ4_DATA_BLOCK) == (db != 0);
    return valid ? MPIA_BitSchreiben(connection, {code, address, db}, bit, *value) : errors::kBadArgument;
  });
}

bool MPI6_WriteBit(int32_t id, uint16_t address, uint16_t bit, uint16_t db, char area, const uint16_t* value,
                   uint16_t* error) {
  return MPI_A_WriteBitOperand(id, address, bit, db, area, value, error);
}
