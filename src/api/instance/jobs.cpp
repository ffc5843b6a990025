#include "tq4/mpi_v2/jobs.h"

#include "api/guard.h"
#include "api/host_arrays.h"
#include "pdu/variable_status.h"

using namespace tq4;
using namespace tq4::api;

namespace {

short endJob(int (TMPI_V2Class::*method)(std::uint16_t, ErrorWord&), int id, const unsigned short* job, short* error) {
  return service(id, {job, error},
                 [&](TMPI_V2Class& connection) { return (connection.*method)(*job, errorWord(error)); });
}

short singleShot(int (TMPI_V2Class::*method)(Bytes, ByteWriter&, ErrorWord&), int id, Bytes request,
                 unsigned char* answer, short* answerLength, short* error) {
  return service(id, {answer, answerLength, error}, [&](TMPI_V2Class& connection) {
    return answerInto(answer, pdu::kLongestVariableAnswer, answerLength,
                      [&](ByteWriter& writer) { return (connection.*method)(request, writer, errorWord(error)); });
  });
}

short poll(int (TMPI_V2Class::*method)(const Poll&, ByteWriter&, ErrorWord&), int id, Poll cycle,
           const unsigned short* job, unsigned char* answer, short* answerLength, short* error) {
  return service(id, {job, answer, answerLength, error}, [&](TMPI_V2Class& connection) {
    cycle.job = *job;
    return answerInto(answer, pdu::kLongestVariableAnswer, answerLength,
                      [&](ByteWriter& writer) { return (connection.*method)(cycle, writer, errorWord(error)); });
  });
}

}  // namespace

short MPI_V2_MPI_AuftragBeenden1(int id, unsigned short* job, short* error) {
  return endJob(&TMPI_V2Class::AuftragBeenden1, id, job, error);
}

short MPI_V2_MPI_AuftragBeenden2(int id, unsigned short* job, short* error) {
  return endJob(&TMPI_V2Class::AuftragBeenden2, id, job, error);
}

short MPI_V2_MPI_AuftragBeendenGesamt(int id, unsigned short* job, short* error) {
  return endJob(&TMPI_V2Class::AuftragBeendenGesamt, id, job, error);
}

short MPI_V2_MPI_AuftragAnkuendigen(int id, short* error) {
  return plainService(id, error, &TMPI_V2Class::AuftragAnkuendigen);
}

short MPI_V2_MPI_StatusVariableSingleShot(int id, unsigned char* request, unsigned char* answer, short requestLength,
                                          short* answerLength, short* error) {
  return singleShot(&TMPI_V2Class::StatusVariableSingleShot, id, hostBytes(request, requestLength), answer,
                    answerLength, error);
}

short MPI_V2_MPI_SteuernVariableSingleShot(int id, unsigned char* request, unsigned char* answer, short requestLength,
                                           short* answerLength, short* error) {
  return singleShot(&TMPI_V2Class::SteuernVariableSingleShot, id, hostBytes(request, requestLength), answer,
                    answerLength, error);
}

short MPI_V2_MPI_SteuernVariableKontinuierlichEinleiten(int id, unsigned char* request, unsigned short* job,
                                                        short requestLength, short* error) {
  return service(id, {job, error}, [&](TMPI_V2Class& connection) {
    return connection.SteuernVariableKontinuierlichEinleiten(hostBytes(request, requestLength), *job, errorWord(error));
  });
}

short MPI_V2_MPI_StatusVariableKontinuierlichAbfragen(int id, unsigned char* request, unsigned char* answer,
                                                      unsigned short* job, short requestLength, short* answerLength,
                                                      int receiveOnly, short* error) {
  const Poll cycle{.request = hostBytes(request, requestLength), .receiveOnly = receiveOnly != 0};
  return poll(&TMPI_V2Class::StatusVariableKontinuierlichAbfragen, id, cycle, job, answer, answerLength, error);
}

short MPI_V2_MPI_SteuernVariableKontinuierlichAbfahren(int id, unsigned char* request, unsigned char* answer,
                                                       unsigned short* job, short requestLength, short* answerLength,
                                                       int receiveOnly, int discard, short* error) {
  const Poll cycle{
      .request = hostBytes(request, requestLength), .receiveOnly = receiveOnly != 0, .discard = discard != 0};
  return poll(&TMPI_V2Class::SteuernVariableKontinuierlichAbfahren, id, cycle, job, answer, answerLength, error);
}
