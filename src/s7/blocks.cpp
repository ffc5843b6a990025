#include "s7/blocks.h"

#include <tuple>
#include <utility>

#include "pdu/block_directory.h"
#include "pdu/block_image.h"
#include "pdu/date_time.h"

namespace tq4 {
namespace {

using pdu::BlockType;

constexpr ErrorWord kSequenceError = 0x8404;
constexpr ErrorWord kNoFurtherBlock = 0xD20E;

BausteinlisteStruct& listOf(BausteinverzeichnisStruct& directory, BlockType type) {
  switch (type) {
    case BlockType::OB: return directory.OB;
    case BlockType::FB: return directory.FB;
    case BlockType::FC: return directory.FC;
    case BlockType::DB: return directory.DB;
    case BlockType::SDB: return directory.SDB;
    case BlockType::SFB: return directory.SFB;
    case BlockType::SFC: break;
  }
  return directory.SFC;
}

ErrorWord evaluateInto(BausteinlisteStruct& list, Bytes answer) {
  const auto numbers = pdu::Auswerten_BausteineEinesTypsImAG(answer);
  if (!numbers) {
    return errors::kEvaluation;
  }
  list.count = static_cast<unsigned short>(std::min(numbers->size(), std::size(list.numbers)));
  std::copy_n(numbers->begin(), list.count, list.numbers);
  return list.count == numbers->size() ? 0 : errors::kBufferTooSmall;
}

bool isListed(int result, ErrorWord error) { return result == 0 && (error == 0 || error == kNoFurtherBlock); }

int readList(TMPI_V2Class& connection, BlockType type, BausteinlisteStruct& list, ByteWriter& answer,
             ErrorWord& error) {
  const int result = connection.BausteineEinesTypsImAGAbfragen(pdu::agCodeOf(type), answer, error);
  if (isListed(result, error)) {
    const ErrorWord failure = evaluateInto(list, answer.written());
    error = failure != 0 ? failure : error;
  }
  return result;
}

// A CPU that has lost the thread wants to be asked for the counts again first.
int askAgain(TMPI_V2Class& connection, BlockType type, BausteinlisteStruct& list, ByteWriter& answer,
             ErrorWord& error) {
  list.count = 0;
  const int result = connection.AnzahlBausteineImAGAbfragen(answer, error);
  return result == 0 && error == 0 ? readList(connection, type, list, answer, error) : result;
}

int readDirectory(TMPI_V2Class& connection, std::optional<BlockType> only, BausteinverzeichnisStruct& directory,
                  ErrorWord& error) {
  error = 0;
  ByteBuffer<kDirectoryAnswerCapacity> answer;
  int result = connection.AnzahlBausteineImAGAbfragen(answer, error);
  if (result != 0 || error != 0) {
    return result;
  }
  const std::optional<pdu::BlockCounts> counts = pdu::Auswerten_AnzahlBausteineImAG(answer.written());
  if (!counts) {
    error = errors::kEvaluation;
    return 0;
  }

  // A list that fails at the second try too does not hold up the others, but their success must not hide it.
  std::optional<std::pair<int, ErrorWord>> firstGap;
  for (const auto [type, count] : *counts) {
    if (count == 0 || (only && type != *only)) {
      continue;
    }
    BausteinlisteStruct& list = listOf(directory, type);
    result = readList(connection, type, list, answer, error);
    if (result == 0 && error == kSequenceError) {
      result = askAgain(connection, type, list, answer, error);
      if (!isListed(result, error) && !firstGap) {
        firstGap = {result, error};
      }
    } else if (!isListed(result, error)) {
      return result;
    }
  }
  if (firstGap) {
    std::tie(result, error) = *firstGap;
  }
  return result;
}

using Deletion = int (TMPI_V2Class::*)(pdu::BlockId, ByteWriter&, ErrorWord&);

int deleteByName(TMPI_V2Class& connection, Deletion deletion, std::string_view name, ErrorWord& error) {
  const std::optional<pdu::SevenByteId> block = pdu::GetBausteinAsciiSiebenByteKennung(name);
  error = block ? 0 : errors::kBadArgument;
  ByteBuffer<kBlockAnswerCapacity> answer;
  return block ? (connection.*deletion)(*block, answer, error) : 0;
}

}  // namespace

int GetBausteinverzeichnis_AG(TMPI_V2Class& connection, BausteinverzeichnisStruct& directory, ErrorWord& error) {
  return readDirectory(connection, std::nullopt, directory, error);
}

int GetOBBausteinverzeichnis_AG(TMPI_V2Class& connection, BausteinverzeichnisStruct& directory, ErrorWord& error) {
  return readDirectory(connection, BlockType::OB, directory, error);
}

int GetFBBausteinverzeichnis_AG(TMPI_V2Class& connection, BausteinverzeichnisStruct& directory, ErrorWord& error) {
  return readDirectory(connection, BlockType::FB, directory, error);
}

int GetFCBausteinverzeichnis_AG(TMPI_V2Class& connection, BausteinverzeichnisStruct& directory, ErrorWord& error) {
  return readDirectory(connection, BlockType::FC, directory, error);
}

int GetDBBausteinverzeichnis_AG(TMPI_V2Class& connection, BausteinverzeichnisStruct& directory, ErrorWord& error) {
  return readDirectory(connection, BlockType::DB, directory, error);
}

int readBlockInformation(TMPI_V2Class& connection, const pdu::ThreeByteId& block, pdu::BlockInformation& information,
                         ErrorWord& error) {
  const pdu::SevenByteId id = pdu::sevenByteId(block);
  BlockQuery query{id, block, std::nullopt};
  ByteBuffer<kBlockAnswerCapacity> answer;
  const int result = connection.BausteinDatenImAGAbfragen(query, answer, error);
  information = query.information.value_or(pdu::BlockInformation{});
  return result;
}

bool S7_BausteinVorhanden(TMPI_V2Class& connection, std::string_view name, ErrorWord& error, TimeStampsStruct* stamps) {
  const std::optional<pdu::ThreeByteId> block = pdu::S7_GetBausteinDreiByteKennung(name);
  if (!block) {
    error = errors::kBadArgument;
    return false;
  }
  pdu::BlockInformation information{};
  ErrorWord refusal = 0;
  error = readBlockInformation(connection, *block, information, refusal) == 0 ? 0 : errors::kCommunication;
  const bool present = error == 0 && refusal == 0;
  if (present && stamps != nullptr) {
    *stamps = pdu::readTimeStamps({information.codeTimeStamp, information.interfaceTimeStamp});
  }
  return present;
}

std::uint32_t loadLengthOf(Bytes head) { return ByteReader{head}.u32At(pdu::image::kLoadLength); }

int S7_BausteinAbbildInAGUebertragen(TMPI_V2Class& connection, Bytes image, std::string_view name, ErrorWord& error) {
  const std::optional<pdu::SevenByteId> block = pdu::GetBausteinAsciiSiebenByteKennung(name);
  ByteReader in{image};
  const Bytes whole = in.bytes(loadLengthOf(image));
  const std::uint16_t codeLength = in.u16At(pdu::image::kCodeLength);
  if (!block || !in.ok() || whole.size() > UINT16_MAX) {
    return kDownloadImpossible;
  }
  const pdu::LengthText lengths = pdu::S7_BausteinLaengeText(static_cast<std::uint16_t>(whole.size()), codeLength);
  return connection.BausteinInAGUebertragen({*block, lengths, whole}, error);
}

int S7_BausteinAbbildInAGUebertragen_Long(TMPI_V2Class& connection, Bytes image, std::string_view name,
                                          ErrorWord& error) {
  const std::optional<pdu::SevenByteId> block = pdu::GetBausteinAsciiSiebenByteKennung(name);
  const std::uint32_t loadLength = loadLengthOf(image);
  ByteReader in{image};
  const Bytes whole = in.bytes(loadLength);
  // Code blocks keep the size of their local data where the upper half of a long code length would stand.
  const std::uint32_t longCodeLength = in.u32At(pdu::image::kLongCodeLength);
  const auto lengths = pdu::S7_BausteinLaengeText_Long(
      loadLength, longCodeLength <= loadLength ? longCodeLength : in.u16At(pdu::image::kCodeLength));
  if (!block || !in.ok() || !lengths) {
    return kDownloadImpossible;
  }
  return connection.BausteinInAGUebertragen_Long({*block, *lengths, whole}, error);
}

int S7_BausteinNachNamenLoeschen(TMPI_V2Class& connection, std::string_view name, ErrorWord& error) {
  return deleteByName(connection, &TMPI_V2Class::BausteinImAGLoeschen, name, error);
}

int S7_BausteinNachNamenLoeschen_A(TMPI_V2Class& connection, std::string_view name, ErrorWord& error) {
  return deleteByName(connection, &TMPI_V2Class::BausteinLoeschen_A, name, error);
}

}  // namespace tq4
