#include "tq4/mpi6/operands.h"

#include "api/operand_arrays.h"

using namespace tq4;
using namespace tq4::api;

namespace {

// Timers and counters have functions of their own.
std::optional<OperandAddress> addressOf(char area, uint16_t start, uint16_t db) {
  const uint16_t code = Operanden_KennungAusBuchstabe_MPI6(area).value_or(0);
  const OperandAddress address{code, start, db};
  if (code == 0 || code == TQ4_TIMERS || code == TQ4_COUNTERS || address.lacksDb()) {
    return std::nullopt;
  }
  return address;
}

template <class Value>
bool moveRun(ErrorWord (*engine)(TMPI_V2Class&, OperandAddress, std::span<Value>), int32_t id,
             std::optional<OperandAddress> address, Value* values, uint16_t count, uint16_t* error) {
  return flatCall(id, {values}, error, [&](TMPI_V2Class& connection) {
    return address ? engine(connection, *address, {values, count}) : errors::kBadArgument;
  });
}

bool moveList(ListEngine engine, int32_t id, OperandenEintrag* operands, uint16_t count, uint16_t* error) {
  return flatCall(id, {operands}, error, [&](TMPI_V2Class& connection) {
    return count != 0 ? engine(connection, {operands, count}) : errors::kBadArgument;
  });
}

}  // namespace

bool MPI6_ReadByte(int32_t id, char area, uint16_t start, uint8_t* values, uint16_t count, uint16_t db,
                   uint16_t* error) {
  return moveRun(Operanden_BytesLesen_MPI6, id, addressOf(area, start, db), values, count, error);
}

bool MPI6_WriteByte(int32_t id, char area, uint16_t start, const uint8_t* values, uint16_t count, uint16_t db,
                    uint16_t* error) {
  return moveRun(Operanden_BytesSchreiben_MPI6, id, addressOf(area, start, db), values, count, error);
}

bool MPI6_ReadWord(int32_t id, char area, uint16_t start, uint16_t* values, uint16_t count, uint16_t db,
                   uint16_t* error) {
  return moveRun(Operanden_WorteLesen_MPI6, id, addressOf(area, start, db), values, count, error);
}

bool MPI6_WriteWord(int32_t id, char area, uint16_t start, const uint16_t* values, uint16_t count, uint16_t db,
                    uint16_t* error) {
  return moveRun(Operanden_WorteSchreiben_MPI6, id, addressOf(area, start, db), values, count, error);
}

bool MPI6_ReadDword(int32_t id, char area, uint16_t start, uint32_t* values, uint16_t count, uint16_t db,
                    uint16_t* error) {
  return moveRun(Operanden_DoppelworteLesen_MPI6, id, addressOf(area, start, db), values, count, error);
}

bool MPI6_WriteDword(int32_t id, char area, uint16_t start, const uint32_t* values, uint16_t count, uint16_t db,
                     uint16_t* error) {
  return moveRun(Operanden_DoppelworteSchreiben_MPI6, id, addressOf(area, start, db), values, count, error);
}

bool MPI6_ReadTimer(int32_t id, uint16_t first, uint16_t* values, uint16_t count, uint16_t* error) {
  return moveRun(Operanden_WorteLesen_MPI6, id, OperandAddress{TQ4_TIMERS, first}, values, count, error);
}

bool MPI6_WriteTimer(int32_t id, uint16_t first, const uint16_t* values, uint16_t count, uint16_t* error) {
  return moveRun(Operanden_WorteSchreiben_MPI6, id, OperandAddress{TQ4_TIMERS, first}, values, count, error);
}

bool MPI6_ReadCounter(int32_t id, uint16_t first, uint16_t* values, uint16_t count, uint16_t* error) {
  return moveRun(Operanden_WorteLesen_MPI6, id, OperandAddress{TQ4_COUNTERS, first}, values, count, error);
}

bool MPI6_WriteCounter(int32_t id, uint16_t first, const uint16_t* values, uint16_t count, uint16_t* error) {
  return moveRun(Operanden_WorteSchreiben_MPI6, id, OperandAddress{TQ4_COUNTERS, first}, values, count, error);
}

bool MPI6_WriteBit_2(int32_t id, char area, uint16_t address, uint8_t bit, uint8_t value, uint16_t db,
                     uint16_t* error) {
  return flatCall(id, {}, error, [&](TMPI_V2Class& connection) {
    const std::optional<OperandAddress> byte = addressOf(area, address, db);
    return byte ? Operanden_BitSchreiben(connection, *byte, bit, value) : errors::kBadArgument;
  });
}

bool MPI6_MixRead(int32_t id, struct OperandenEintrag* operands, uint16_t count, uint16_t* error) {
  return moveList(Operanden_MixLesen_MPI6, id, operands, count, error);
}

bool MPI6_MixWrite(int32_t id, struct OperandenEintrag* operands, uint16_t count, uint16_t* error) {
  return moveList(Operanden_MixSchreiben, id, operands, count, error);
}

bool MPI6_MixRead_2(int32_t id, uint32_t* codes, uint32_t* addresses, uint32_t* dbs, uint32_t* widths, uint32_t* values,
                    uint16_t count, uint16_t* error) {
  return readArrays(id, {codes, addresses, dbs, widths, count}, values, error, Operanden_MixLesen_MPI6);
}

bool MPI6_MixWrite_2(int32_t id, uint32_t* codes, uint32_t* addresses, uint32_t* dbs, uint32_t* widths,
                     const uint32_t* values, uint16_t count, uint16_t* error) {
  return writeArrays(id, {codes, addresses, dbs, widths, count}, values, error, Operanden_MixSchreiben);
}
