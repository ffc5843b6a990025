#include "s7/block_status.h"

#include <limits>

#include "api/guard.h"
#include "api/host_arrays.h"
#include "support/ascii.h"
#include "tq4/mpi_v2/connection.h"

using namespace tq4;
using namespace tq4::api;
using pdu::JobForm;

namespace {

constexpr JobForm newForm(bool newLayout) { return newLayout ? JobForm::New : JobForm::NewWithOldWords; }

short start(int id, const pdu::Watch& watch, const char* block, const TAufrufUmgebungStruct* environment,
            unsigned short* job, short* error) {
  return service(id, {block, environment, job, error}, [&](TMPI_V2Class& connection) {
    return S7_EinleitungBausteinstatusKontinuierlich(connection, watch, block, *environment, *job, errorWord(error));
  });
}

short poll(int id, const pdu::Watch& watch, unsigned short job, short* error) {
  return service(id, {watch.statements.data(), error}, [&](TMPI_V2Class& connection) {
    return S7_BausteinstatusKontinuierlichAbfragen(connection, watch, job, errorWord(error));
  });
}

MutableBytes visibleTemplate(TMPI_V2Class& connection) {
  return connection.UebertragungsWeg == TQ4_PC_ADAPTER ? blockStatusTemplate(connection) : MutableBytes{};
}

short bytesInJob(const pdu::Statement* statement, JobForm form) {
  return static_cast<short>(statement != nullptr ? pdu::S7_GetAnzByteFuerBestimmteDatenAnforderung(*statement, form)
                                                 : 0);
}

bool addBytesInAnswer(pdu::RequestWord word, const unsigned char* operands, unsigned short* sum) {
  const auto bytes =
      pdu::S7_GetAnzErwarteteBytesAusKennung(word, hostBytes(operands, static_cast<int>(word.operandBytes())));
  if (!bytes || sum == nullptr || *sum + *bytes > std::numeric_limits<unsigned short>::max()) {
    return false;
  }
  *sum = static_cast<unsigned short>(*sum + *bytes);
  return true;
}

}  // namespace

short MPI_V2_MPI_EinleitungBausteinstatusKontinuierlich(int id, pdu::Statement** statements, short count, char* block,
                                                        unsigned short* job, TAufrufUmgebungStruct* environment,
                                                        unsigned short entryRequest, short* error) {
  return start(id, {hostRecords(statements, count), entryRequest, JobForm::Old}, block, environment, job, error);
}

short MPI_V2_MPI_EinleitungBausteinstatusKontinuierlich_Neu(int id, pdu::Statement** statements, short count,
                                                            char* block, unsigned short* job,
                                                            TAufrufUmgebungStruct* environment,
                                                            unsigned short entryRequest, short* error, bool newLayout) {
  return start(id, {hostRecords(statements, count), entryRequest, newForm(newLayout)}, block, environment, job, error);
}

short MPI_V2_MPI_BausteinstatusKontinuierlichAufrufen(int id, pdu::Statement** statements, short count,
                                                      unsigned short job, unsigned short entryRequest, short* error) {
  return poll(id, {hostRecords(statements, count), entryRequest, JobForm::Old}, job, error);
}

short MPI_V2_MPI_BausteinstatusKontinuierlichAufrufen_Neu(int id, pdu::Statement** statements, short count,
                                                          unsigned short job, unsigned short entryRequest, short* error,
                                                          bool newLayout) {
  return poll(id, {hostRecords(statements, count), entryRequest, newForm(newLayout)}, job, error);
}

bool MPI_V2_MPI_GetBausteinStatusTimeout(int id, TQ4_ULONG* milliseconds) {
  return milliseconds != nullptr && withConnection(id, false, [&](TMPI_V2Class& connection) {
           const std::optional<std::uint32_t> timeout = S7_GetBausteinStatusTimeout(connection);
           *milliseconds = timeout.value_or(0);
           return timeout.has_value();
         });
}

unsigned char* MPI_V2_MPI_GetBefehlBstStatusPtr(int id) {
  return withConnection<unsigned char*>(id, nullptr,
                                        [](TMPI_V2Class& connection) { return visibleTemplate(connection).data(); });
}

short MPI_V2_MPI_GetBefehlBstStatusLaenge(int id) {
  return withConnection(id, kUnknownId, [](TMPI_V2Class& connection) { return visibleTemplate(connection).size(); });
}

bool MPI_V2_MPI_BausteinstatusBefehlZusammenstellen(unsigned char* jobTemplate, short templateLength,
                                                    unsigned char* request, pdu::Statement** statements, short count,
                                                    char* block, TAufrufUmgebungStruct* environment,
                                                    unsigned short entryRequest, short* length) {
  return !anyNull(request, block, environment, length) && guarded(false, [&] {
    ByteWriter writer{MutableBytes{request, pdu::kLongestJobRequest}};
    const bool built = pdu::S7_BausteinstatusBefehlZusammenstellen(
        writer, hostBytes(jobTemplate, templateLength), {hostRecords(statements, count), entryRequest, JobForm::Old},
        block, *environment);
    *length = static_cast<short>(built ? writer.size() : 0);
    return built;
  });
}

bool MPI_V2_MPI_BausteinstatusDatenAuswerten(unsigned char* answer, short answerLength, pdu::Statement** statements,
                                             short count, unsigned short entryRequest, int dataOnly) {
  return pdu::S7_BausteinstatusDatenAuswerten(
      hostBytes(answer, answerLength), {hostRecords(statements, count), entryRequest, JobForm::Old}, dataOnly != 0);
}

short MPI_V2_MPI_GetAnzByteFuerBestimmteDatenAnforderung(pdu::Statement* statement) {
  return bytesInJob(statement, JobForm::Old);
}

short MPI_V2_MPI_GetAnzByteFuerBestimmteDatenAnforderung_Neu(pdu::Statement* statement, bool newLayout) {
  return bytesInJob(statement, newForm(newLayout));
}

bool MPI_V2_MPI_GetAnzErwarteteBytesAusKennung(unsigned short request, unsigned char* operands, unsigned short* sum) {
  return addBytesInAnswer({request, JobForm::Old}, operands, sum);
}

bool MPI_V2_MPI_GetAnzErwarteteBytesAusKennung_Neu(unsigned short request, unsigned char* operands, unsigned short* sum,
                                                   bool newLayout) {
  return addBytesInAnswer({request, newForm(newLayout)}, operands, sum);
}

unsigned short MPI_V2_GetOperandenKennung(char* text, unsigned short* size, int inDb, int forVariableStatus) {
  if (anyNull(text, size)) {
    return 0;
  }
  // Only what changes is written: the text may be a constant.
  for (char* letter = text; *letter != '\0'; ++letter) {
    if (upperCase(*letter) != *letter) {
      *letter = upperCase(*letter);
    }
  }
  const std::optional<pdu::OperandKind> kind = pdu::S7_GetOperandenKennung(text, inDb != 0, forVariableStatus != 0);
  if (!kind) {
    return 0;
  }
  *size = kind->size;
  return kind->code;
}

bool MPI_V2_MPI_AufrufUmgebungstructResetten(TAufrufUmgebungStruct* environment) {
  constexpr TAufrufUmgebungStruct::Caller kNone{.address = pdu::kAnyCallAddress};
  TAufrufUmgebungStruct none{.noEnvironment = 1, .block1 = kNone, .block2 = kNone, .block3 = kNone};
  return MPI_V2_MPI_AufrufUmgebungstructKopieren(environment, &none);
}

bool MPI_V2_MPI_AufrufUmgebungstructKopieren(TAufrufUmgebungStruct* target, TAufrufUmgebungStruct* source) {
  if (anyNull(target, source)) {
    return false;
  }
  *target = *source;
  return true;
}

bool MPI_V2_MPI_BefehlAufrufUmgebungZusammenstellen(unsigned char* buffer, TAufrufUmgebungStruct* environment,
                                                    short* length) {
  if (anyNull(buffer, environment, length)) {
    return false;
  }
  ByteWriter writer{MutableBytes{buffer, pdu::kLongestEnvironment}};
  const bool consistent = pdu::S7_BefehlAufrufUmgebungZusammenstellen(writer, *environment);
  *length = static_cast<short>(writer.size());
  return consistent;
}

bool MPI_V2_BefehlAufrufUmgebungZusammenstellen(unsigned char* buffer, TAufrufUmgebungStruct* environment,
                                                short* length) {
  return MPI_V2_MPI_BefehlAufrufUmgebungZusammenstellen(buffer, environment, length);
}

bool MPI_V2_BefehlAufrufUmgebungZusammenstellen_Neu(unsigned char* buffer, TAufrufUmgebungStruct* environment,
                                                    short* length) {
  return MPI_V2_MPI_BefehlAufrufUmgebungZusammenstellen(buffer, environment, length);
}
