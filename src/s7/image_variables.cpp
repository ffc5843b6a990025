#include "s7/image_variables.h"

#include <algorithm>
#include <memory>
#include <string>

#include "s7/variable_status.h"
#include "support/text.h"

namespace tq4 {
namespace {

constexpr int kLongestList = 200;
constexpr std::size_t kDoubleWord = 4;
constexpr std::size_t kTextSize = 50;
constexpr std::size_t kCommentSize = 255;

using Answer = ByteBuffer<pdu::kLongestVariableAnswer>;

struct Area {
  std::string_view name;
  std::uint16_t code;
};

constexpr Area kInputs{"ED", 0x1301};
constexpr Area kOutputs{"AD", 0x2301};
constexpr Area kFlags{"MD", 0x0301};

constexpr pdu::Variable kStatusRecord{.reserved = 1, .inStatus = 1, .size = kDoubleWord, .format = 14};
constexpr pdu::Variable kControlRecord{.reserved = 1, .inControl = 1, .size = kDoubleWord, .format = 6};

bool MPIA_VarStructAnhaengen(ImageList list, const pdu::Variable& model, Area area, std::size_t address) {
  if (list.count < 0 || list.count >= kLongestList) {
    return false;
  }
  auto record = std::make_unique<pdu::Variable>(model);
  auto text = std::make_unique<char[]>(kTextSize);
  auto comment = std::make_unique<char[]>(kCommentSize);
  record->code = area.code;
  record->address = static_cast<std::uint16_t>(address);
  copyText({text.get(), kTextSize}, std::string{area.name} + decimalText(record->address, 3));
  copyText({comment.get(), kCommentSize}, "Kommentar");
  record->text = text.release();
  record->comment = comment.release();
  list.records[list.count++] = record.release();
  return true;
}

// The last double word is moved back so that it ends with the image.
bool appendRecords(ImageList list, const pdu::Variable& model, Area area, Bytes mask) {
  for (std::size_t byte = 0; byte < mask.size(); byte += mask[byte] != 0 ? kDoubleWord : 1) {
    if (mask[byte] != 0 && (mask.size() < kDoubleWord ||
                            !MPIA_VarStructAnhaengen(list, model, area, std::min(byte, mask.size() - kDoubleWord)))) {
      return false;
    }
  }
  return true;
}

// Empty when the record's image is null.
template <class Byte>
std::span<Byte> cellsOf(const pdu::Variable& record, Images<Byte> images) {
  Byte* image = record.text != nullptr && record.text[0] == kFlags.name[0] ? images.flags : images.process;
  return image != nullptr ? std::span{image + record.address, kDoubleWord} : std::span<Byte>{};
}

// Runs `exchange` on 12 records and then on 11 at a time. Once one has succeeded, all from there on take part.
template <class Exchange>
bool inChunks(pdu::Variables list, int pdu::Variable::*takesPart, Exchange&& exchange) {
  constexpr std::size_t kFirstChunk = 12;
  constexpr std::size_t kLaterChunks = 11;

  std::size_t size = kFirstChunk;
  do {
    const pdu::Variables chunk = list.first(std::min(size, list.size()));
    if (!exchange(chunk)) {
      return false;
    }
    for (pdu::Variable* record : list) {
      record->*takesPart = 1;
    }
    list = list.subspan(chunk.size());
    size = kLaterChunks;
  } while (!list.empty());
  return true;
}

pdu::Verdict verdictOn(pdu::Variables chunk, const Answer& answer) {
  const auto items = std::count_if(chunk.begin(), chunk.end(), [](const auto* record) { return record->inControl; });
  return pdu::verdictOf(answer.written(), static_cast<std::size_t>(items));
}

}  // namespace

bool appendStatusRecords(ImageList list, Bytes outputMask, Bytes flagMask) {
  return appendRecords(list, kStatusRecord, kOutputs, outputMask) &&
         appendRecords(list, kStatusRecord, kFlags, flagMask);
}

bool appendControlRecords(ImageList list, Bytes inputMask, Bytes flagMask) {
  return appendRecords(list, kControlRecord, kInputs, inputMask) &&
         appendRecords(list, kControlRecord, kFlags, flagMask);
}

void freeRecords(ImageList list) {
  for (int index = 0; index < list.count; ++index) {
    if (const pdu::Variable* record = std::exchange(list.records[index], nullptr)) {
      delete[] record->text;
      delete[] record->comment;
      delete record;
    }
  }
  list.count = 0;
}

bool fetchImages(TMPI_V2Class& connection, pdu::Variables list, Images<std::uint8_t> images) {
  return inChunks(list, &pdu::Variable::inStatus, [&](pdu::Variables chunk) {
    Answer answer;
    ErrorWord error = 0;
    if (S7_AufrufStatusVarSingleShot(connection, chunk, answer, error) != 0 || error != 0 ||
        !pdu::S7_StatusVarDatenVomAGAuswerten(answer.written(), chunk, false)) {
      return false;
    }
    return std::all_of(chunk.begin(), chunk.end(), [&](const pdu::Variable* record) {
      return record->inStatus == 0 ||
             (record->notAvailable == 0 && ByteWriter{cellsOf(*record, images)}.u32(record->valueRead).ok());
    });
  });
}

bool loadValues(pdu::Variables list, Images<const std::uint8_t> images) {
  for (pdu::Variable* record : list) {
    ByteReader cells{cellsOf(*record, images)};
    record->valueToWrite = cells.u32();
    if (!cells.ok()) {
      return false;
    }
  }
  return true;
}

bool writeOnce(TMPI_V2Class& connection, pdu::Variables list) {
  return inChunks(list, &pdu::Variable::inControl, [&](pdu::Variables chunk) {
    Answer answer;
    ErrorWord error = 0;
    return S7_AufrufSteuernVarSingleShot(connection, chunk, answer, error) == 0 && error == 0 &&
           verdictOn(chunk, answer) == pdu::Verdict::Accepted;
  });
}

bool endJobs(TMPI_V2Class& connection, std::span<const std::uint16_t> jobs) {
  bool allEnded = true;
  for (const std::uint16_t job : jobs) {
    ErrorWord error = 0;
    if (job != 0 && (connection.AuftragBeenden1(job, error) != 0 || error != 0)) {
      allEnded = false;
    }
  }
  return allEnded;
}

bool writeInEveryCycle(TMPI_V2Class& connection, pdu::Variables list, std::uint8_t trigger, std::uint16_t* jobs,
                       int& jobCount) {
  return inChunks(list, &pdu::Variable::inControl, [&](pdu::Variables chunk) {
    std::uint16_t job = 0;
    ErrorWord error = 0;
    if (S7_EinleitungSteuernVarKontinuierlich(connection, chunk, trigger, false, job, error) != 0 || error != 0) {
      return false;
    }
    Answer answer;
    int pending = 0;
    const int result = S7_SteuernVarKontinuierlichAufrufen(connection, job, false, answer, pending, error);
    if (error != 0) {
      return false;
    }
    // A CPU that has not reached the trigger point has no verdict yet. A job whose number the host does not get must
    // not go on writing.
    if (result != 0 || verdictOn(chunk, answer) == pdu::Verdict::Rejected) {
      abandonJob(connection, job);
      return false;
    }
    jobs[jobCount++] = job;
    return true;
  });
}

}  // namespace tq4
