#include "tq4/mpi_v2/szl_state.h"

#include <cstring>

#include "api/outputs.h"
#include "s7/szl.h"

using namespace tq4;
using namespace tq4::api;

static_assert(sizeof(DiagnosePufferStruct) == 28);

namespace {

struct DiagnosticOutputs {
  DiagnosePufferStruct** entries;
  short capacity;
  short* stored;
  short* recordCount;
  int* full;

  // False when there is nothing to store, or nowhere to store it.
  [[nodiscard]] bool store(const pdu::DiagnosticBuffer& buffer) const {
    *stored = 0;
    *recordCount = 0;
    *full = 0;
    if (entries == nullptr || capacity <= 0) {
      return false;
    }
    const std::span targets{entries, std::min(buffer.entries.size(), static_cast<std::size_t>(capacity))};
    if (targets.empty() || std::count(targets.begin(), targets.end(), nullptr) != 0) {
      return false;
    }
    for (std::size_t i = 0; i < targets.size(); ++i) {
      DiagnosePufferStruct entry = buffer.entries[i];
      entry.hostField = targets[i]->hostField;
      *targets[i] = entry;
    }
    *stored = static_cast<short>(targets.size());
    *recordCount = static_cast<short>(buffer.announced);
    *full = *stored == capacity ? 1 : 0;
    return true;
  }
};

void store(const pdu::CycleTimes& times, unsigned short* longest, unsigned short* shortest, unsigned short* previous,
           unsigned short* start) {
  *longest = times.longest;
  *shortest = times.shortest;
  *previous = times.previous;
  std::memcpy(start, times.start.data(), times.start.size());
}

short copyRecord(int id, Bytes answer, std::optional<Bytes> (*evaluate)(Bytes), unsigned char* target) {
  return withConnection(id, kUnknownId, [&](TMPI_V2Class&) {
    const std::optional<Bytes> record = evaluate(answer);
    if (!record || target == nullptr) {
      return false;
    }
    std::copy(record->begin(), record->end(), target);
    return true;
  });
}

}  // namespace

short MPI_V2_MPI_GetDiagnosePuffer(int id, unsigned char* buffer, short size, DiagnosePufferStruct** entries,
                                   int limitInRun, short capacity, short* stored, short* recordCount, int* full,
                                   short* error) {
  return service(id, {buffer, entries, stored, recordCount, full, error}, [&](TMPI_V2Class& connection) {
    ByteWriter answers{hostBytes(buffer, size)};
    pdu::DiagnosticBuffer found;
    const int result = S7_GetDiagnosePuffer(connection, limitInRun != 0, answers, found, errorWord(error));
    if (!DiagnosticOutputs{entries, capacity, stored, recordCount, full}.store(found) && result == 0 && *error == 0) {
      errorWord(error) = errors::kEvaluation;
    }
    return result;
  });
}

int MPI_V2_MPI_Auswerten_SZL_00A0_0000(unsigned char* answer, unsigned short szlId, unsigned short index,
                                       DiagnosePufferStruct** entries, short capacity, short* stored,
                                       short* recordCount, int* full, short length) {
  return evaluator({stored, recordCount, full}, [&] {
    const auto found = pdu::S7_Auswerten_SZL_00A0_0000(hostBytes(answer, length), {szlId, index});
    return DiagnosticOutputs{entries, capacity, stored, recordCount, full}.store(
        found.value_or(pdu::DiagnosticBuffer{}));
  });
}

short MPI_V2_MPI_GetZyklusDaten(int id, unsigned short* timeErrorWord, unsigned short* longest,
                                unsigned short* shortest, unsigned short* previous, unsigned short* start,
                                short* error) {
  return service(id, {timeErrorWord, longest, shortest, previous, start, error}, [&](TMPI_V2Class& connection) {
    pdu::CycleTimes times{};
    const int result = S7_GetZyklusDaten(connection, *timeErrorWord, times, errorWord(error));
    if (result == 0 && *error == 0) {
      store(times, longest, shortest, previous, start);
    }
    return result;
  });
}

int MPI_V2_MPI_Auswerten_SZL_0222_0050(unsigned char* answer, unsigned short* timeErrorWord, short length) {
  return evaluator({timeErrorWord}, [&] {
    const auto word = pdu::S7_Auswerten_SZL_0222_0050(hostBytes(answer, length));
    if (word) {
      *timeErrorWord = *word;
    }
    return word.has_value();
  });
}

int MPI_V2_MPI_Auswerten_SZL_0222_0001(unsigned char* answer, unsigned short* longest, unsigned short* shortest,
                                       unsigned short* previous, unsigned short* start, short length) {
  return evaluator({longest, shortest, previous, start}, [&] {
    const auto times = pdu::S7_Auswerten_SZL_0222_0001(hostBytes(answer, length));
    if (times) {
      store(*times, longest, shortest, previous, start);
    }
    return times.has_value();
  });
}

int MPI_V2_MPI_Auswerten_SZL_0424_0000(unsigned char* answer, unsigned short* eventId, unsigned char* mode,
                                       short length) {
  return evaluator({eventId, mode}, [&] {
    const auto change = pdu::S7_Auswerten_SZL_0424_0000(hostBytes(answer, length));
    if (change) {
      *eventId = change->event;
      *mode = change->mode;
    }
    return change.has_value();
  });
}

int MPI_V2_MPI_Auswerten_SZL_0024_0000(unsigned char* answer, int* first, int* second, short length) {
  return evaluator({first, second}, [&] {
    const auto kinds = pdu::S7_Auswerten_SZL_0024_0000(hostBytes(answer, length));
    *first = kinds && kinds->first ? 1 : 0;
    *second = kinds && kinds->second ? 1 : 0;
    return kinds.has_value();
  });
}

short MPI_V2_MPI_Auswerten_SZL_C0A4_0000(int id, unsigned char* answer, short length, unsigned char* record) {
  return copyRecord(id, hostBytes(answer, length), pdu::S7_Auswerten_SZL_C0A4_0000, record);
}

short MPI_V2_MPI_Auswerten_SZL_0292_MastersystemIndex(int id, unsigned char* answer, short length,
                                                      unsigned char* record) {
  return copyRecord(id, hostBytes(answer, length), pdu::S7_Auswerten_SZL_0292_MastersystemIndex, record);
}
