#include "tq4/mpi_v2/blocks.h"

#include "api/outputs.h"
#include "pdu/block_directory.h"
#include "pdu/block_image.h"
#include "s7/blocks.h"

using namespace tq4;
using namespace tq4::api;

static_assert(sizeof(AnzahlBausteineImAGStruct) == 4 && sizeof(BausteinverzeichnisStruct) == 29414);
static_assert(sizeof(TimeStampsStruct) == 16);

namespace {

short readDirectory(int id, BausteinverzeichnisStruct* directory, short* error,
                    int (*read)(TMPI_V2Class&, BausteinverzeichnisStruct&, ErrorWord&)) {
  return service(id, {error}, [&](TMPI_V2Class& connection) {
    if (directory == nullptr) {
      errorWord(error) = errors::kBadArgument;
      return 0;
    }
    return read(connection, *directory, errorWord(error));
  });
}

short download(int id, unsigned char* image, char* name, short* error,
               int (*send)(TMPI_V2Class&, Bytes, std::string_view, ErrorWord&)) {
  return service(id, {image, error}, [&](TMPI_V2Class& connection) {
    const std::size_t length =
        std::max<std::size_t>(loadLengthOf({image, pdu::image::kHeadSize}), pdu::image::kHeadSize);
    return send(connection, {image, length}, hostText(name), errorWord(error));
  });
}

}  // namespace

bool MPI_V2_MPI_GetBausteinDreiByteKennung(char* name, unsigned char* threeBytes) {
  return threeBytes != nullptr && guarded(false, [&] {
           const auto block = pdu::S7_GetBausteinDreiByteKennung(hostText(name));
           if (block) {
             std::copy(block->begin(), block->end(), threeBytes);
           } else if (const auto type = pdu::blockTypeOf(hostText(name))) {
             *threeBytes = static_cast<unsigned char>(*type);
           }
           return block.has_value();
         });
}

bool MPI_V2_MPI_GetBausteinAsciiSiebenByteKennung(int id, char* name, unsigned char* sevenBytes) {
  return withConnection(id, false, [&](TMPI_V2Class&) {
    const auto block = pdu::GetBausteinAsciiSiebenByteKennung(hostText(name));
    if (!block || sevenBytes == nullptr) {
      return false;
    }
    std::copy(block->begin(), block->end(), sevenBytes);
    return true;
  });
}

unsigned short MPI_V2_MPI_GetBstAGKennung(int id, char* name) {
  return withConnection(id, std::uint16_t{0}, [&](TMPI_V2Class&) { return pdu::GetBstAGKennung(hostText(name)); });
}

short MPI_V2_MPI_GetBausteinverzeichnis_AG(int id, BausteinverzeichnisStruct* directory, short* error) {
  return readDirectory(id, directory, error, GetBausteinverzeichnis_AG);
}

short MPI_V2_MPI_GetOBBausteinverzeichnis_AG(int id, BausteinverzeichnisStruct* directory, short* error) {
  return readDirectory(id, directory, error, GetOBBausteinverzeichnis_AG);
}

short MPI_V2_MPI_GetFBBausteinverzeichnis_AG(int id, BausteinverzeichnisStruct* directory, short* error) {
  return readDirectory(id, directory, error, GetFBBausteinverzeichnis_AG);
}

short MPI_V2_MPI_GetFCBausteinverzeichnis_AG(int id, BausteinverzeichnisStruct* directory, short* error) {
  return readDirectory(id, directory, error, GetFCBausteinverzeichnis_AG);
}

short MPI_V2_MPI_GetDBBausteinverzeichnis_AG(int id, BausteinverzeichnisStruct* directory, short* error) {
  return readDirectory(id, directory, error, GetDBBausteinverzeichnis_AG);
}

short MPI_V2_MPI_AnzahlBausteineImAGAbfragen(int id, unsigned char* answer, short* length, short* error) {
  return service(id, {answer, length, error}, [&](TMPI_V2Class& connection) {
    return answerInto(answer, kDirectoryAnswerCapacity, length, [&](ByteWriter& writer) {
      return connection.AnzahlBausteineImAGAbfragen(writer, errorWord(error));
    });
  });
}

bool MPI_V2_MPI_Auswerten_AnzahlBausteineImAG(int id, unsigned char* answer, short length,
                                              AnzahlBausteineImAGStruct** counts) {
  return withConnection(id, false, [&](TMPI_V2Class&) {
    const auto found = pdu::Auswerten_AnzahlBausteineImAG(hostBytes(answer, length));
    if (!found || counts == nullptr || std::count(counts, counts + found->size(), nullptr) != 0) {
      return false;
    }
    for (const auto [type, count] : *found) {
      **counts++ = {static_cast<unsigned char>(type), count};
    }
    return true;
  });
}

short MPI_V2_MPI_BausteineEinesTypsImAGAbfragen(int id, unsigned char* answer, unsigned short agCode, short* length,
                                                short* error) {
  return service(id, {answer, length, error}, [&](TMPI_V2Class& connection) {
    return answerInto(answer, kDirectoryAnswerCapacity, length, [&](ByteWriter& writer) {
      return connection.BausteineEinesTypsImAGAbfragen(agCode, writer, errorWord(error));
    });
  });
}

bool MPI_V2_MPI_Auswerten_BausteineEinesTypsImAG(int id, unsigned char* answer, short length, short* numbers,
                                                 short* count) {
  return withConnection(id, false, [&](TMPI_V2Class&) {
    const auto found = pdu::Auswerten_BausteineEinesTypsImAG(hostBytes(answer, length));
    if (!found || anyNull(numbers, count)) {
      return false;
    }
    *count = static_cast<short>(std::min<std::size_t>(found->size(), TQ4_MAX_BLOCKS_OF_A_TYPE));
    std::copy_n(found->begin(), *count, numbers);
    return true;
  });
}

short MPI_V2_MPI_BausteinDatenImAGAbfragen(int id, unsigned char* answer, unsigned char* sevenBytes,
                                           unsigned char* threeBytes, unsigned char* codeTimeStamp,
                                           unsigned char* interfaceTimeStamp, unsigned short* interfaceLength,
                                           unsigned short* additionalLength, unsigned short* localDataLength,
                                           unsigned short* codeLength, short* error) {
  return service(id,
                 {answer, sevenBytes, threeBytes, codeTimeStamp, interfaceTimeStamp, interfaceLength, additionalLength,
                  localDataLength, codeLength, error},
                 [&](TMPI_V2Class& connection) {
                   BlockQuery query{pdu::BlockId{sevenBytes, pdu::BlockId::extent},
                                    std::span<const std::uint8_t, 3>{threeBytes, 3}, std::nullopt};
                   ByteWriter writer{MutableBytes{answer, kBlockAnswerCapacity}};
                   const int result = connection.BausteinDatenImAGAbfragen(query, writer, errorWord(error));
                   if (const auto& block = query.information) {
                     std::copy(block->codeTimeStamp.begin(), block->codeTimeStamp.end(), codeTimeStamp);
                     std::copy(block->interfaceTimeStamp.begin(), block->interfaceTimeStamp.end(), interfaceTimeStamp);
                     spread(block->lengths, {interfaceLength, additionalLength, localDataLength, codeLength});
                   }
                   return result;
                 });
}

short MPI_V2_MPI_BausteinVorhanden(int id, char* name, short* error, TimeStampsStruct* stamps) {
  return withConnection(id, kUnknownId, [&](TMPI_V2Class& connection) {
    return error != nullptr && S7_BausteinVorhanden(connection, hostText(name), errorWord(error), stamps);
  });
}

short MPI_V2_MPI_BausteinInAGUebertragen(int id, unsigned char* image, char* name, short* error) {
  return download(id, image, name, error, S7_BausteinAbbildInAGUebertragen);
}

short MPI_V2_MPI_BausteinInAGUebertragen_Long(int id, unsigned char* image, char* name, short* error) {
  return download(id, image, name, error, S7_BausteinAbbildInAGUebertragen_Long);
}

short MPI_V2_MPI_BausteinLoeschen(int id, char* name, short* error) {
  return service(id, {error}, [&](TMPI_V2Class& connection) {
    return S7_BausteinNachNamenLoeschen(connection, hostText(name), errorWord(error));
  });
}

short MPI_V2_MPI_BausteinLoeschen_A(int id, char* name, short* error) {
  return service(id, {error}, [&](TMPI_V2Class& connection) {
    return S7_BausteinNachNamenLoeschen_A(connection, hostText(name), errorWord(error));
  });
}

short MPI_V2_MPI_BausteinImAGLoeschen(int id, unsigned char* answer, unsigned char* sevenBytes, short* error) {
  return service(id, {answer, sevenBytes, error}, [&](TMPI_V2Class& connection) {
    ByteWriter writer{MutableBytes{answer, kBlockAnswerCapacity}};
    return connection.BausteinImAGLoeschen(pdu::BlockId{sevenBytes, pdu::BlockId::extent}, writer, errorWord(error));
  });
}
