#include "tq4/mpi_v2/szl.h"

#include "api/outputs.h"
#include "s7/szl.h"

using namespace tq4;
using namespace tq4::api;

namespace {

enum class OnFailure { KeepLength, ClearLength };

template <class Read>
short joinList(int id, unsigned char* list, short size, unsigned short* length, short* error, OnFailure onFailure,
               Read read) {
  return service(id, {list, length, error}, [&](TMPI_V2Class& connection) {
    ByteWriter writer{hostBytes(list, size)};
    const int result = read(connection, writer, errorWord(error));
    if (result == 0 && (*error == 0 || errorWord(error) == errors::kBufferTooSmall)) {
      *length = static_cast<unsigned short>(writer.size());
    } else if (onFailure == OnFailure::ClearLength) {
      *length = 0;
    }
    return result;
  });
}

template <class Selector>
short joinSelectedList(int id, unsigned char* list, short size, unsigned short* length, short* error, Selector selector,
                       int (*read)(TMPI_V2Class&, Selector, ByteWriter&, ErrorWord&)) {
  return joinList(id, list, size, length, error, OnFailure::ClearLength,
                  [&](TMPI_V2Class& connection, ByteWriter& writer, ErrorWord& word) {
                    return read(connection, selector, writer, word);
                  });
}

}  // namespace

short MPI_V2_MPI_InfoUeberAGAbfragen(int id, unsigned char* answer, unsigned short szlId, unsigned short index,
                                     short* length, short* error, unsigned short* followUpWord, int followUp) {
  return service(id, {answer, length, error, followUpWord}, [&](TMPI_V2Class& connection) {
    SzlQuery query{szlId, index, followUp != 0, *followUpWord};
    const int result = answerInto(answer, kSzlAnswerCapacity, length, [&](ByteWriter& writer) {
      return connection.InfoUeberAGAbfragen(query, writer, errorWord(error));
    });
    *followUpWord = query.followUpWord;
    return result;
  });
}

short MPI_V2_MPI_GetMoeglicheSZLs(int id, unsigned char* list, short size, unsigned short* length, short* error) {
  return joinList(id, list, size, length, error, OnFailure::KeepLength, S7_GetMoeglicheSZLs);
}

short MPI_V2_MPI_GetCPUFehlerLEDsSZL(int id, unsigned char* list, short size, unsigned short* length, short* error) {
  return joinList(id, list, size, length, error, OnFailure::KeepLength, S7_GetCPUFehlerLEDsSZL);
}

short MPI_V2_MPI_GetIdentifikationsSZL(int id, unsigned char* list, short size, unsigned short* length, short* error) {
  return joinList(id, list, size, length, error, OnFailure::KeepLength, S7_GetIdentifikationsSZL);
}

short MPI_V2_MPI_GetCP343Ethernet_ProjektierteVerbindungen_SZL(int id, unsigned char* list, unsigned short* length,
                                                               short size, unsigned short szlId, unsigned short index,
                                                               short* error) {
  return joinSelectedList(id, list, size, length, error, pdu::SzlName{szlId, index},
                          S7_GetCP343Ethernet_ProjektierteVerbindungen_SZL);
}

short MPI_V2_MPI_GetSlaveDiagnosePuffer(int id, unsigned char* list, unsigned short* length, short size,
                                        unsigned short diagnosticAddress, short* error) {
  return joinSelectedList(id, list, size, length, error, diagnosticAddress, S7_GetSlaveDiagnosePuffer);
}

short MPI_V2_MPI_GetSlaveDiagnosePuffer_UeberDPAdresse(int id, unsigned char* list, unsigned short* length, short size,
                                                       unsigned char dpAddress, short* error) {
  return joinSelectedList(id, list, size, length, error, dpAddress, S7_GetSlaveDiagnosePuffer_UeberDPAdresse);
}

int MPI_V2_MPI_KannCPU_SZL_ID_Liefern(int id, unsigned short szlId) {
  return withConnection(id, 0, [&](TMPI_V2Class& connection) { return S7_KannCPU_SZL_ID_Liefern(connection, szlId); });
}

int MPI_V2_MPI_KannCPUIdentifikationsDatenLiefern(int id) {
  return withConnection(id, 0, S7_KannCPUIdentifikationsDatenLiefern);
}

short MPI_V2_MPI_IstPasswortAbfrageNotwendig(int id, int* needed, unsigned char access, short* error) {
  return service(id, {needed, error}, [&](TMPI_V2Class& connection) {
    bool flag = false;
    const int result = S7_IstPasswortAbfrageNotwendig(connection, flag, static_cast<char>(access), errorWord(error));
    *needed = flag ? 1 : 0;
    return result;
  });
}

short MPI_V2_MPI_IstProzessbetriebParametriert(int id, int* configured, short* error) {
  return service(id, {configured, error}, [&](TMPI_V2Class& connection) {
    bool flag = false;
    const int result = S7_IstProzessbetriebParametriert(connection, flag, errorWord(error));
    *configured = flag ? 1 : 0;
    return result;
  });
}
