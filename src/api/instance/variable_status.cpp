#include "s7/variable_status.h"

#include "api/guard.h"
#include "api/host_arrays.h"

using namespace tq4;
using namespace tq4::api;

namespace {

// The evaluations take no count; they use that of the host's last request.
struct HostList {
  int AnzahlVariablen = 0;
};

pdu::Variables listForRequest(TMPI_V2Class& connection, pdu::Variable** list, int count) {
  connection.state<HostList>().AnzahlVariablen = count;
  return hostRecords(list, count);
}

pdu::Variables listForAnswer(TMPI_V2Class& connection, pdu::Variable** list) {
  return hostRecords(list, connection.state<HostList>().AnzahlVariablen);
}

short singleShot(decltype(S7_AufrufStatusVarSingleShot) body, int id, unsigned char* answer, short* answerLength,
                 pdu::Variable** list, short* error, short count) {
  return service(id, {answer, answerLength, error}, [&](TMPI_V2Class& connection) {
    return answerInto(answer, pdu::kLongestVariableAnswer, answerLength, [&](ByteWriter& writer) {
      return body(connection, listForRequest(connection, list, count), writer, errorWord(error));
    });
  });
}

short start(decltype(S7_EinleitungStatusVarKontinuierlich) body, int id, pdu::Variable** list, unsigned char trigger,
            int once, unsigned short* job, short* error, short count) {
  return service(id, {job, error}, [&](TMPI_V2Class& connection) {
    return body(connection, listForRequest(connection, list, count), trigger, once != 0, *job, errorWord(error));
  });
}

}  // namespace

short MPI_V2_MPI_AufrufStatusVarSingleShot(int id, unsigned char* answer, short* answerLength, pdu::Variable** list,
                                           short* error, short count) {
  return singleShot(S7_AufrufStatusVarSingleShot, id, answer, answerLength, list, error, count);
}

short MPI_V2_MPI_AufrufStatusVarSingleShot_Zusammenhaengend(int id, unsigned char* answer, short* answerLength,
                                                            pdu::Variable** list, short* error, short count) {
  return singleShot(S7_AufrufStatusVarSingleShot_Zusammenhaengend, id, answer, answerLength, list, error, count);
}

short MPI_V2_MPI_AufrufSteuernVarSingleShot(int id, unsigned char* answer, short* answerLength, pdu::Variable** list,
                                            short* error, short count) {
  return singleShot(S7_AufrufSteuernVarSingleShot, id, answer, answerLength, list, error, count);
}

short MPI_V2_MPI_AufrufSteuernVarSingleShot_Zusammenhaengend(int id, unsigned char* answer, short* answerLength,
                                                             pdu::Variable** list, short* error, short count) {
  return singleShot(S7_AufrufSteuernVarSingleShot_Zusammenhaengend, id, answer, answerLength, list, error, count);
}

short MPI_V2_MPI_EinleitungStatusVarKontinuierlich(int id, pdu::Variable** list, unsigned char trigger, int once,
                                                   unsigned short* job, short* error, short count) {
  return start(S7_EinleitungStatusVarKontinuierlich, id, list, trigger, once, job, error, count);
}

short MPI_V2_MPI_EinleitungSteuernVarKontinuierlich(int id, pdu::Variable** list, unsigned char trigger, int once,
                                                    unsigned short* job, short* error, short count) {
  return start(S7_EinleitungSteuernVarKontinuierlich, id, list, trigger, once, job, error, count);
}

short MPI_V2_MPI_StatusVarKontinuierlichAufrufen(int id, unsigned char* answer, short* answerLength, unsigned short job,
                                                 int* pending, short* error) {
  return service(id, {answer, answerLength, pending, error}, [&](TMPI_V2Class& connection) {
    return answerInto(answer, pdu::kLongestVariableAnswer, answerLength, [&](ByteWriter& writer) {
      return S7_StatusVarKontinuierlichAufrufen(connection, job, writer, *pending, errorWord(error));
    });
  });
}

short MPI_V2_MPI_SteuernVarKontinuierlichAufrufen(int id, unsigned char* answer, short* answerLength,
                                                  unsigned short job, int* pending, int discard, short* error) {
  return service(id, {answer, answerLength, pending, error}, [&](TMPI_V2Class& connection) {
    return answerInto(answer, pdu::kLongestVariableAnswer, answerLength, [&](ByteWriter& writer) {
      return S7_SteuernVarKontinuierlichAufrufen(connection, job, discard != 0, writer, *pending, errorWord(error));
    });
  });
}

short MPI_V2_MPI_StatusVarDatenVomAGAuswerten(int id, unsigned char* answer, short answerLength, pdu::Variable** list,
                                              unsigned char itemsOnly) {
  return withConnection(id, kUnknownId, [&](TMPI_V2Class& connection) {
    return pdu::S7_StatusVarDatenVomAGAuswerten(hostBytes(answer, answerLength), listForAnswer(connection, list),
                                                itemsOnly != 0);
  });
}

short MPI_V2_MPI_StatusVarDatenVomAGAuswerten_Zusammenhaengend(int id, unsigned char* answer, short answerLength,
                                                               pdu::Variable** list, unsigned char itemsOnly,
                                                               unsigned short* error) {
  return withConnection(id, kUnknownId, [&](TMPI_V2Class& connection) {
    const ErrorWord verdict = pdu::S7_StatusVarDatenVomAGAuswerten_Zusammenhaengend(
        hostBytes(answer, answerLength), listForAnswer(connection, list), itemsOnly != 0);
    if (error != nullptr) {
      *error = verdict;
    }
    return verdict == 0;
  });
}

short MPI_V2_MPI_SteuernVarDatenVomAGAuswerten(int id, unsigned char* answer, short answerLength,
                                               pdu::Variable** list) {
  return withConnection(id, kUnknownId, [&](TMPI_V2Class& connection) {
    const pdu::Variables variables = listForAnswer(connection, list);
    return !variables.empty() && pdu::S7_SteuernVarDatenVomAGAuswerten(hostBytes(answer, answerLength), variables);
  });
}

short MPI_V2_MPI_SteuernVarBefehlZusammenstellen(int id, unsigned char* request, short* length, pdu::Variable** list,
                                                 short count) {
  return withConnection(id, kUnknownId, [&](TMPI_V2Class& connection) {
    if (anyNull(request, length)) {
      return false;
    }
    ByteWriter writer{MutableBytes{request, pdu::kLongestControlSingleShot}};
    const bool built = pdu::S7_SteuernVarBefehlAufbauen(writer, listForRequest(connection, list, count), {});
    *length = static_cast<short>(built ? writer.size() : 0);
    return built;
  });
}

short MPI_V2_MPI_StatusVarArrayToWordArray(int id, unsigned char* request, pdu::Variable** list, unsigned short* words,
                                           unsigned short count) {
  return withConnection(id, kUnknownId, [&](TMPI_V2Class& connection) {
    if (anyNull(request, words)) {
      return false;
    }
    ByteWriter writer{MutableBytes{request, pdu::kLongestJobRequest}};
    const bool built = pdu::S7_StatusVarBefehlAufbauen(writer, listForRequest(connection, list, count),
                                                       {.continuous = true, .trigger = 2, .once = false});
    *words = static_cast<unsigned short>(built ? writer.size() / 2 : 0);
    return built;
  });
}

short MPI_V2_MPI_GetBefehlsLaengeSteuernVarSingle() { return pdu::kVariableRequestStart; }

short MPI_V2_MPI_GetBefehlslaengeStatusVariableKonti() { return pdu::kVariableRequestStart; }
