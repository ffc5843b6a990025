#include "s7/szl.h"

#include "pdu/data_part.h"
#include "pdu/szl.h"

namespace tq4 {
namespace {

// What a further answer is expected to add to a list.
constexpr std::size_t kRoomPerAnswer = 218;

// The most answers that one read takes.
constexpr int kFewAnswers = 4;
constexpr int kManyAnswers = 19;

constexpr std::size_t kSmallList = 300;
constexpr std::size_t kLargeList = 1000;

enum class Progress { Complete, More, NoRoom, Unreadable, Cut };

// Hands one answer after the other to `take`. Error word 521 when the last one allowed leaves it wanting more, or when
// the list ends short of what its head announces.
template <class Take>
int readInParts(TMPI_V2Class& connection, pdu::SzlName name, int mostAnswers, ErrorWord& error, Take take) {
  SzlQuery query{name.id, name.index};
  Progress progress = Progress::More;
  for (int answers = 0; answers < mostAnswers && progress == Progress::More; ++answers) {
    ByteBuffer<kSzlAnswerCapacity> answer;
    query.followUp = answers > 0;
    const int result = connection.InfoUeberAGAbfragen(query, answer, error);
    if (result != 0 || error != 0) {
      return result;
    }
    const std::optional<pdu::DataPart> data = pdu::dataPartOf(answer.written());
    progress = data ? take(answer.written(), *data) : Progress::Unreadable;
  }
  if (progress == Progress::NoRoom) {
    error = errors::kBadArgument;
  } else if (progress == Progress::More || progress == Progress::Cut) {
    error = errors::kBufferTooSmall;
  } else if (progress == Progress::Unreadable) {
    error = errors::kEvaluation;
  }
  return 0;
}

int readList(TMPI_V2Class& connection, pdu::SzlName name, std::size_t leastCapacity, int mostAnswers, ByteWriter& list,
             ErrorWord& error) {
  if (list.capacity() < leastCapacity) {
    error = errors::kBadArgument;
    return 0;
  }
  std::optional<std::size_t> firstHeadSize;
  return readInParts(connection, name, mostAnswers, error, [&](Bytes answer, const pdu::DataPart& data) {
    firstHeadSize = firstHeadSize.value_or(answer.size() - data.rest.size());
    if (!list.bytes(data.payload()).ok()) {
      return Progress::NoRoom;
    }
    if (!data.moreFollows) {
      // Some CPUs mark an answer last that holds fewer records than the head counts.
      const std::optional<pdu::Szl> joined = pdu::szlOfList(list.written());
      return joined && joined->isWhole() ? Progress::Complete : Progress::Cut;
    }
    return *firstHeadSize + kRoomPerAnswer > list.remaining() ? Progress::NoRoom : Progress::More;
  });
}

int withEvaluationAsResult(int result, ErrorWord& error) {
  return result == 0 && error == errors::kEvaluation ? std::exchange(error, 0) : result;
}

}  // namespace

int readOperatingMode(TMPI_V2Class& connection, pdu::OperatingMode& mode, ErrorWord& error) {
  return readSzl(connection, pdu::kSzlMode, pdu::S7_Auswerten_SZL_0424_0000, mode, error);
}

int S7_GetCPUFehlerLEDsSZL(TMPI_V2Class& connection, ByteWriter& list, ErrorWord& error) {
  return readList(connection, pdu::kSzlLeds, kLargeList, kFewAnswers, list, error);
}

int S7_GetIdentifikationsSZL(TMPI_V2Class& connection, ByteWriter& list, ErrorWord& error) {
  return readList(connection, pdu::kSzlComponents, kLargeList, kFewAnswers, list, error);
}

int S7_GetMoeglicheSZLs(TMPI_V2Class& connection, ByteWriter& list, ErrorWord& error) {
  return readList(connection, pdu::kSzlIds, kSmallList, kFewAnswers, list, error);
}

int S7_GetCP343Ethernet_ProjektierteVerbindungen_SZL(TMPI_V2Class& connection, pdu::SzlName name, ByteWriter& list,
                                                     ErrorWord& error) {
  return readList(connection, name, kSmallList, kManyAnswers, list, error);
}

int S7_GetSlaveDiagnosePuffer_UeberDPAdresse(TMPI_V2Class& connection, std::uint8_t dpAddress, ByteWriter& list,
                                             ErrorWord& error) {
  return readList(connection, {0xC19E, dpAddress}, kSmallList, kManyAnswers, list, error);
}

int S7_GetSlaveDiagnosePuffer(TMPI_V2Class& connection, std::uint16_t diagnosticAddress, ByteWriter& list,
                              ErrorWord& error) {
  return readList(connection, {0x00B4, diagnosticAddress}, kSmallList, kManyAnswers, list, error);
}

int offersSzl(TMPI_V2Class& connection, std::uint16_t id, bool& offered, ErrorWord& error) {
  offered = false;
  ByteBuffer<2 * kLargeList> list;
  const int result = S7_GetMoeglicheSZLs(connection, list, error);
  if (result == 0 && error == 0) {
    const auto ids = pdu::S7_Auswerten_SZL_0000_0000(list.written());
    error = ids ? 0 : errors::kEvaluation;
    offered = ids && std::find(ids->begin(), ids->end(), id) != ids->end();
  }
  return result;
}

bool S7_KannCPU_SZL_ID_Liefern(TMPI_V2Class& connection, std::uint16_t id) {
  bool offered = false;
  ErrorWord error = 0;
  offersSzl(connection, id, offered, error);
  return offered;
}

bool S7_KannCPUIdentifikationsDatenLiefern(TMPI_V2Class& connection) {
  return S7_KannCPU_SZL_ID_Liefern(connection, pdu::kSzlComponents.id);
}

int S7_IstPasswortAbfrageNotwendig(TMPI_V2Class& connection, bool& needed, char access, ErrorWord& error) {
  constexpr std::uint16_t kWriteProtected = 2;
  constexpr std::uint16_t kFullyProtected = 3;

  pdu::Protection protection{};
  const int result = readSzl(connection, pdu::kSzlProtection, pdu::S7_Auswerten_SZL_0132_0004, protection, error);
  const bool guardsReading = protection.validLevel == kFullyProtected;
  const bool guardsWriting = guardsReading || protection.validLevel == kWriteProtected;
  needed = protection.configuredLevel > 0 && ((access == 'R' && guardsReading) || (access == 'W' && guardsWriting));
  return withEvaluationAsResult(result, error);
}

int S7_IstProzessbetriebParametriert(TMPI_V2Class& connection, bool& configured, ErrorWord& error) {
  configured = false;
  return withEvaluationAsResult(
      readSzl(connection, pdu::kSzlTestFunctions, pdu::S7_Auswerten_SZL_0132_0002, configured, error), error);
}

int S7_GetDiagnosePuffer(TMPI_V2Class& connection, bool limitInRun, ByteWriter& answers, pdu::DiagnosticBuffer& buffer,
                         ErrorWord& error) {
  if (answers.capacity() < kRoomPerAnswer) {
    error = errors::kBadArgument;
    return 0;
  }
  pdu::OperatingMode mode{};
  if (const int result = readOperatingMode(connection, mode, error); result != 0 || error != 0) {
    return result;
  }

  // The count in the list's head decides when it is complete, whatever the answers say about further parts.
  const pdu::SzlName name = limitInRun && mode.isRun() ? pdu::kSzlLatestDiagnostics : pdu::kSzlDiagnosticBuffer;
  const int result = readInParts(connection, name, kManyAnswers, error, [&](Bytes answer, const pdu::DataPart& data) {
    if (answers.size() == 0) {
      answers.bytes(answer.first(answer.size() - data.rest.size()));
    }
    if (!answers.bytes(data.payload()).ok()) {
      return Progress::NoRoom;
    }
    const std::optional<pdu::Szl> szl = pdu::szlOfJoinedAnswers(answers.written(), name, pdu::kDiagnosticRecordLength);
    if (!szl) {
      return Progress::Unreadable;
    }
    if (szl->body.size() >= szl->count * pdu::kDiagnosticRecordLength) {
      return Progress::Complete;
    }
    return kRoomPerAnswer > answers.remaining() ? Progress::NoRoom : Progress::More;
  });
  // The newest entries come first, and the announced count tells the host that there are older ones.
  const bool onlyNewest = error == errors::kBufferTooSmall;
  if (result == 0 && (error == 0 || onlyNewest)) {
    error = takeEvaluated(pdu::S7_Auswerten_SZL_00A0_0000(answers.written(), name), buffer);
  }
  return result;
}

int S7_GetZyklusDaten(TMPI_V2Class& connection, std::uint16_t& timeError, pdu::CycleTimes& times, ErrorWord& error) {
  constexpr ErrorWord kNoSuchIndex = 0xD402;

  error = 0;
  const int result = readSzl(connection, pdu::kSzlTimeError, pdu::S7_Auswerten_SZL_0222_0050, timeError, error);
  if (error == kNoSuchIndex) {
    timeError = 0;
  } else if (result != 0 || error != 0) {
    return result;
  }
  return readSzl(connection, pdu::kSzlCycle, pdu::S7_Auswerten_SZL_0222_0001, times, error);
}

}  // namespace tq4
