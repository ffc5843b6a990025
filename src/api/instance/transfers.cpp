#include "tq4/mpi_v2/transfers.h"

#include "api/guard.h"

using namespace tq4;
using namespace tq4::api;

namespace {

template <class Length>
short upload(int id, int (TMPI_V2Class::*method)(pdu::BlockId, ByteWriter&, ErrorWord&), const unsigned char* blockId,
             unsigned char* buffer, Length* length, Length capacity, short* error) {
  return service(id, {blockId, buffer, length, error}, [&](TMPI_V2Class& connection) {
    return answerInto(buffer, capacity, length, [&](ByteWriter& answer) {
      return (connection.*method)(pdu::BlockId{blockId, pdu::BlockId::extent}, answer, errorWord(error));
    });
  });
}

}  // namespace

short MPI_V2_MPI_BausteinEmpfangen(int id, unsigned char* blockId, unsigned char* buffer, unsigned short* length,
                                   unsigned short capacity, short* error) {
  return upload(id, &TMPI_V2Class::BausteinEmpfangen, blockId, buffer, length, capacity, error);
}

short MPI_V2_MPI_BausteinEmpfangen_Long(int id, unsigned char* blockId, unsigned char* buffer, TQ4_ULONG* length,
                                        TQ4_ULONG capacity, short* error) {
  return upload(id, &TMPI_V2Class::BausteinEmpfangen_Long, blockId, buffer, length, capacity, error);
}

short MPI_V2_MPI_BausteineInEEPROMSenden(int id, unsigned char* image, TQ4_ULONG length, short* error) {
  return service(id, {image, error}, [&](TMPI_V2Class& connection) {
    return connection.BausteineInEEPROMSenden({image, length}, errorWord(error));
  });
}
