#include "tq4/mpi_v2/szl_resources.h"

#include "api/outputs.h"
#include "pdu/szl_resources.h"

using namespace tq4;
using namespace tq4::api;

static_assert(sizeof(CPUSpeicherAngabenStruct) == 52);

int MPI_V2_MPI_Auswerten_SZL_0013_0000(unsigned char* answer, CPUSpeicherAngabenStruct* workMemory,
                                       CPUSpeicherAngabenStruct* builtInLoadMemory,
                                       CPUSpeicherAngabenStruct* pluggedLoadMemory,
                                       CPUSpeicherAngabenStruct* largestLoadMemory,
                                       CPUSpeicherAngabenStruct* backupMemory, short length) {
  return evaluator({workMemory, builtInLoadMemory, pluggedLoadMemory, largestLoadMemory, backupMemory}, [&] {
    const std::array targets{workMemory, builtInLoadMemory, pluggedLoadMemory, largestLoadMemory, backupMemory};
    const auto areas = pdu::S7_Auswerten_SZL_0013_0000(hostBytes(answer, length));
    for (std::size_t i = 0; i < targets.size(); ++i) {
      if (areas && (*areas)[i].present != 0) {
        *targets[i] = (*areas)[i];
      } else {
        targets[i]->present = 0;
      }
    }
    return areas.has_value();
  });
}

int MPI_V2_MPI_Auswerten_SZL_0113_0001(unsigned char* answer, char* memoryType, TQ4_ULONG* size, int* mixedCodeAndData,
                                       TQ4_ULONG* firstAreaSize, TQ4_ULONG* firstAreaUsed, short length) {
  return evaluator({memoryType, size, mixedCodeAndData, firstAreaSize, firstAreaUsed}, [&] {
    const auto memory = pdu::S7_Auswerten_SZL_0113_0001(hostBytes(answer, length));
    if (memory) {
      putText(memoryType, memory->type);
      *size = memory->size;
      *mixedCodeAndData = memory->mixedCodeAndData ? 1 : 0;
      *firstAreaSize = memory->firstAreaSize;
      *firstAreaUsed = memory->firstAreaUsed;
    }
    return memory.has_value();
  });
}

int MPI_V2_MPI_Auswerten_SZL_0014_0000(unsigned char* answer, unsigned short* inputBytes, unsigned short* outputBytes,
                                       unsigned short* flagBytes, unsigned short* timers, unsigned short* counters,
                                       unsigned short* addressSpace, unsigned short* localData, short length) {
  return evaluator({inputBytes, outputBytes, flagBytes, timers, counters, addressSpace, localData}, [&] {
    const auto areas = pdu::S7_Auswerten_SZL_0014_0000(hostBytes(answer, length));
    if (areas) {
      spreadPresent(*areas, {inputBytes, outputBytes, flagBytes, timers, counters, addressSpace, localData});
    }
    return areas.has_value();
  });
}

int MPI_V2_MPI_Auswerten_SZL_0015_0000(unsigned char* answer, unsigned short* obs, unsigned short* dbs,
                                       unsigned short* sdbs, unsigned short* fbs, unsigned short* fcs,
                                       unsigned short* obSize, unsigned short* dbSize, unsigned short* sdbSize,
                                       unsigned short* fbSize, unsigned short* fcSize, short length) {
  return evaluator({obs, dbs, sdbs, fbs, fcs, obSize, dbSize, sdbSize, fbSize, fcSize}, [&] {
    const std::array numbers{obs, dbs, sdbs, fbs, fcs};
    const std::array sizes{obSize, dbSize, sdbSize, fbSize, fcSize};
    pdu::BlockLimits limits;
    const bool whole = pdu::S7_Auswerten_SZL_0015_0000(hostBytes(answer, length), limits);
    for (std::size_t i = 0; i < limits.size(); ++i) {
      if (const auto& limit = limits[i]) {
        *numbers[i] = limit->number;
        *sizes[i] = limit->size;
      }
    }
    return whole;
  });
}

int MPI_V2_MPI_Auswerten_SZL_001B_0000(unsigned char* answer, unsigned char* hasA, TQ4_ULONG* a1, TQ4_ULONG* a2,
                                       TQ4_ULONG* b1, TQ4_ULONG* b2, short length) {
  return evaluator({hasA, a1, a2, b1, b2}, [&] {
    const auto values = pdu::S7_Auswerten_SZL_001B_0000(hostBytes(answer, length));
    spread(values.value_or(std::array<std::uint32_t, 4>{}), {a1, a2, b1, b2});
    *hasA = *a1 != 0 || *a2 != 0 ? 1 : 0;
    return values.has_value();
  });
}

int MPI_V2_MPI_Auswerten_SZL_0021_0000(unsigned char* answer, short length, unsigned short* count,
                                       unsigned short* numbers) {
  return evaluator({count, numbers}, [&] {
    std::vector<std::uint16_t> found;
    const bool whole = pdu::S7_Auswerten_SZL_0021_0000(hostBytes(answer, length), found);
    std::copy(found.begin(), found.end(), numbers);
    *count = static_cast<unsigned short>(found.size());
    return whole;
  });
}
