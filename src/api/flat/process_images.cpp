#include "api/host_arrays.h"
#include "api/operand_arrays.h"
#include "s7/image_pointers.h"
#include "s7/image_variables.h"
#include "tq4/panotest.h"

using namespace tq4;
using namespace tq4::api;

namespace {

constexpr int kProcessImageSize = 128;

bool buildList(decltype(appendStatusRecords) append, const unsigned char* processMask, const unsigned char* flagMask,
               unsigned short highestFlag, pdu::Variable** list, int* count) {
  return !anyNull(processMask, flagMask, list, count) && guarded(false, [&] {
    return append({list, *count}, hostBytes(processMask, kProcessImageSize), hostBytes(flagMask, highestFlag + 1));
  });
}

template <class Work>
bool withList(int id, pdu::Variable** list, const int* count, Work&& work) {
  return count != nullptr && withConnection(id, false, [&](TMPI_V2Class& connection) {
           return work(connection, hostRecords(list, *count));
         });
}

void appendItems(const std::vector<pdu::Item>& runs, unsigned char* items, unsigned short& count) {
  ByteWriter out{MutableBytes{items + count * pdu::kItemSize, runs.size() * pdu::kItemSize}};
  for (const pdu::Item& run : runs) {
    pdu::writeItem(run, out);
    ++count;
  }
}

// An empty list of items needs no image.
template <class Byte, class Move>
bool moveImage(Move move, TMPI_V2Class& connection, const unsigned char* items, unsigned short count, Byte* image,
               unsigned short highest, unsigned short pduSize) {
  return count == 0 || (!anyNull(items, image) && move(connection, Bytes{items, count * pdu::kItemSize},
                                                       std::span{image, highest + std::size_t{1}}, pduSize));
}

}  // namespace

bool PanoTest_VarStructsFuerStatusZusammenstellen(const unsigned char* outputMask, const unsigned char* flagMask,
                                                  unsigned short highestFlag, pdu::Variable** list, int* count) {
  return buildList(appendStatusRecords, outputMask, flagMask, highestFlag, list, count);
}

bool PanoTest_VarStructsFuerSteuernZusammenstellen(const unsigned char* inputMask, const unsigned char* flagMask,
                                                   unsigned short highestFlag, pdu::Variable** list, int* count) {
  return buildList(appendControlRecords, inputMask, flagMask, highestFlag, list, count);
}

void PanoTest_StatusSteuernVarStructsLoeschen(pdu::Variable** list, int* count) {
  if (!anyNull(list, count)) {
    freeRecords({list, *count});
  }
}

bool PanoTest_StatusDerAusgaengeHolen(int id, pdu::Variable** list, int* count, unsigned char* outputImage,
                                      unsigned char* flagImage) {
  return withList(id, list, count, [&](TMPI_V2Class& connection, pdu::Variables records) {
    return fetchImages(connection, records, {outputImage, flagImage});
  });
}

bool PanoTest_StatusDerEingaengeSchreiben(int id, pdu::Variable** list, int* count, const unsigned char* image) {
  return withList(id, list, count, [&](TMPI_V2Class& connection, pdu::Variables records) {
    return loadValues(records, {image, image}) && writeOnce(connection, records);
  });
}

bool PanoTest_StatusDerEingaengePermanentSchreiben(int id, pdu::Variable** list, int* count,
                                                   const unsigned char* inputImage, const unsigned char* flagImage,
                                                   unsigned short* jobs, int* jobCount, int triggerMode) {
  return withList(id, list, count, [&](TMPI_V2Class& connection, pdu::Variables records) {
    if (anyNull(jobs, jobCount) || !loadValues(records, {inputImage, flagImage})) {
      return false;
    }
    const bool ended = endJobs(connection, {jobs, static_cast<std::size_t>(std::max(*jobCount, 0))});
    *jobCount = 0;
    return writeInEveryCycle(connection, records, triggerMode != 0 ? 2 : 3, jobs, *jobCount) && ended;
  });
}

bool PanoTest_StatusPointerZusammenstellen(const unsigned char* outputMask, const unsigned char* flagMask,
                                           unsigned short highestOutput, unsigned short highestFlag,
                                           unsigned short pduSize, unsigned char* outputItems,
                                           unsigned short* outputCount, unsigned char* flagItems,
                                           unsigned short* flagCount) {
  return !anyNull(outputMask, flagMask, outputItems, outputCount, flagItems, flagCount) && guarded(false, [&] {
    appendItems(runsToRead(pdu::Area::Outputs, hostBytes(outputMask, highestOutput + 1), pduSize), outputItems,
                *outputCount);
    appendItems(runsToRead(pdu::Area::Flags, hostBytes(flagMask, highestFlag + 1), pduSize), flagItems, *flagCount);
    return true;
  });
}

bool PanoTest_SteuernPointerZusammenstellen(const unsigned char* inputMask, const unsigned char* flagMask,
                                            unsigned short highestInput, unsigned short highestFlag,
                                            unsigned short pduSize, unsigned char* inputItems,
                                            unsigned short* inputCount, unsigned char* flagItems,
                                            unsigned short* flagCount) {
  return !anyNull(inputMask, flagMask, inputItems, inputCount, flagItems, flagCount) && guarded(false, [&] {
    *inputCount = 0;
    *flagCount = 0;
    appendItems(runsToWrite(pdu::Area::Inputs, hostBytes(inputMask, highestInput + 1), pduSize), inputItems,
                *inputCount);
    appendItems(runsToWrite(pdu::Area::Flags, hostBytes(flagMask, highestFlag + 1), pduSize), flagItems, *flagCount);
    return true;
  });
}

bool PanoTest_StatusDerAusgaengeHolen_OP_Protokoll(int id, const unsigned char* outputItems, unsigned short outputCount,
                                                   const unsigned char* flagItems, unsigned short flagCount,
                                                   unsigned char* outputImage, unsigned char* flagImage,
                                                   unsigned short highestOutput, unsigned short highestFlag,
                                                   unsigned short pduSize) {
  return withConnection(id, false, [&](TMPI_V2Class& connection) {
    return moveImage(fetchImage, connection, outputItems, outputCount, outputImage, highestOutput, pduSize) &&
           moveImage(fetchImage, connection, flagItems, flagCount, flagImage, highestFlag, pduSize);
  });
}

bool PanoTest_StatusDerEingaengeSchreiben_OP_Protokoll(int id, const unsigned char* items, unsigned short count,
                                                       const unsigned char* image, unsigned short highest,
                                                       unsigned short pduSize) {
  return withConnection(id, false, [&](TMPI_V2Class& connection) {
    return moveImage(storeImage, connection, items, count, image, highest, pduSize);
  });
}

bool PanoTest_MixRead_2(int id, TQ4_ULONG* codes, TQ4_ULONG* addresses, TQ4_ULONG* dbs, TQ4_ULONG* widths,
                        TQ4_ULONG* values, unsigned short count, unsigned short* error) {
  return readArrays(id, {codes, addresses, dbs, widths, count}, values, error, Operanden_MixLesen_Pano);
}

bool PanoTest_MixWrite_2(int id, TQ4_ULONG* codes, TQ4_ULONG* addresses, TQ4_ULONG* dbs, TQ4_ULONG* widths,
                         const TQ4_ULONG* values, unsigned short count, unsigned short* error) {
  return writeArrays(id, {codes, addresses, dbs, widths, count}, values, error, Operanden_MixSchreiben_Pano);
}
