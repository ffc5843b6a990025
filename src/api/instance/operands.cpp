#include "tq4/mpi_v2/operands.h"

#include "api/operand_arrays.h"

using namespace tq4;
using namespace tq4::api;

bool MPI_V2_Allg_MixRead_2(int id, TQ4_ULONG* codes, TQ4_ULONG* addresses, TQ4_ULONG* dbs, TQ4_ULONG* widths,
                           TQ4_ULONG* values, unsigned short count, unsigned short* error, bool* refused,
                           unsigned char* refusedItem) {
  const auto engine = [&](TMPI_V2Class& connection, Operands operands) {
    if (anyNull(refused, refusedItem)) {
      return errors::kBadArgument;
    }
    std::optional<pdu::Item> rejected;
    const ErrorWord result = Operanden_MixLesen_V2(connection, operands, rejected);
    *refused = rejected.has_value();
    ByteWriter item{MutableBytes{refusedItem, pdu::kItemSize}};
    if (rejected) {
      pdu::writeItem(*rejected, item);
    } else {
      item.u8(0);
    }
    return result;
  };
  return readArrays(id, {codes, addresses, dbs, widths, count}, values, error, engine);
}

bool MPI_V2_Allg_MixWrite_2(int id, TQ4_ULONG* codes, TQ4_ULONG* addresses, TQ4_ULONG* dbs, TQ4_ULONG* widths,
                            TQ4_ULONG* values, unsigned short count, unsigned short* error) {
  return writeArrays(id, {codes, addresses, dbs, widths, count}, values, error, Operanden_MixSchreiben);
}

bool MPI_V2_Allg_WriteBit_2(int id, unsigned short code, unsigned short address, unsigned char bit, unsigned char value,
                            unsigned short db, unsigned short* error) {
  return flatCall(id, {}, error, [&](TMPI_V2Class& connection) {
    return Operanden_BitSchreiben(connection, {code, address, db}, bit, value);
  });
}

bool MPI_V2_ReadOperanden_OP_Protokoll_Byte(int id, unsigned short start, unsigned short count, unsigned char* values,
                                            unsigned short code, unsigned short* error, unsigned short db,
                                            unsigned short pduSize) {
  return findInstance(id) != nullptr && flatCall(id, {values}, error, [&](TMPI_V2Class& connection) {
           return readAvailableBytes(connection, {code, start, db}, {values, count}, pduSize);
         });
}

short MPI_V2_OP_Protokoll_Daten_Lesen(int id, unsigned char* items, unsigned char itemCount, unsigned char* data,
                                      unsigned short* dataLength, short* error) {
  constexpr std::size_t kDataCapacity = 1000;

  return service(id, {items, data, dataLength, error}, [&](TMPI_V2Class& connection) {
    return answerInto(data, kDataCapacity, dataLength, [&](ByteWriter& answer) {
      return connection.VariableLesen({items, itemCount * pdu::kItemSize}, answer, errorWord(error));
    });
  });
}

short MPI_V2_OP_Protokoll_Daten_Schreiben(int id, unsigned char* items, unsigned char itemCount, unsigned char* data,
                                          unsigned short dataLength, unsigned char* returnCodes,
                                          unsigned short* returnCodeCount, short* error) {
  return service(id, {items, data, returnCodes, returnCodeCount, error}, [&](TMPI_V2Class& connection) {
    return answerInto(returnCodes, itemCount, returnCodeCount, [&](ByteWriter& answer) {
      return connection.VariableSchreiben({items, itemCount * pdu::kItemSize}, {data, dataLength}, answer,
                                          errorWord(error));
    });
  });
}
