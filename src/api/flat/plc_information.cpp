#include <memory>

#include "api/flat/call.h"
#include "api/outputs.h"
#include "pdu/password.h"
#include "pdu/szl_resources.h"
#include "s7/blocks.h"
#include "s7/szl.h"
#include "tq4/mpi6/plc.h"
#include "tq4/mpi_a/plc.h"
#include "tq4/mpi_v2/szl_identity.h"

using namespace tq4;
using namespace tq4::api;

namespace {

constexpr ErrorWord kPasswordTooLong = 602;
constexpr ErrorWord kWrongPassword = 0xD602;

// Some transports fail a request that the CPU refuses, so here its word counts for more than the result.
constexpr ErrorWord refusalFirst(int result, ErrorWord plcError) {
  return plcError != 0 ? plcError : flatError(result, 0);
}

// Reads a list of one answer and hands its value to `store`.
template <class Value, class Store>
ErrorWord query(TMPI_V2Class& connection, pdu::SzlName name, std::optional<Value> (*evaluate)(Bytes), Store store) {
  Value value{};
  ErrorWord error = 0;
  const int result = readSzl(connection, name, evaluate, value, error);
  if (result == 0 && error == 0) {
    store(value);
  }
  return refusalFirst(result, error);
}

// Joins a list of several answers and hands it to `evaluate`.
template <class Evaluate>
ErrorWord queryList(TMPI_V2Class& connection, int (*join)(TMPI_V2Class&, ByteWriter&, ErrorWord&), Evaluate evaluate) {
  ByteBuffer<3000> list;
  ErrorWord error = 0;
  const int result = join(connection, list, error);
  if (result != 0 || error != 0) {
    return refusalFirst(result, error);
  }
  if (list.size() == 0) {
    return errors::kCommunication;
  }
  return evaluate(list.written().data(), static_cast<short>(list.size())) != 0 ? 0 : errors::kEvaluation;
}

// `numbers` may be null.
ErrorWord listDbs(TMPI_V2Class& connection, std::uint16_t* numbers, std::uint32_t* count) {
  *count = 0;
  const auto directory = std::make_unique<BausteinverzeichnisStruct>();
  ErrorWord error = 0;
  const int result = GetDBBausteinverzeichnis_AG(connection, *directory, error);
  if (result == 0 && error == 0) {
    *count = directory->DB.count;
    std::copy_n(directory->DB.numbers, numbers != nullptr ? *count : 0, numbers);
  }
  return flatError(result, error);
}

}  // namespace

bool MPI_A_IstCPUInRun(int32_t id, bool* inRun, uint16_t* error) {
  return flatCall(id, {inRun}, error, [&](TMPI_V2Class& connection) {
    return query(connection, pdu::kSzlMode, pdu::S7_Auswerten_SZL_0424_0000,
                 [&](const pdu::OperatingMode& mode) { *inRun = mode.isRun(); });
  });
}

bool MPI_A_GetSchutzStufen(int32_t id, uint16_t* switchLevel, uint16_t* configuredLevel, uint16_t* validLevel,
                           uint16_t* keySwitch, uint16_t* error) {
  using enum pdu::ModeSwitch;
  static constexpr std::array kPositions{AtStop, AtRun, AtRunP};

  const auto store = [&](const pdu::Protection& protection) {
    *switchLevel = protection.switchLevel;
    *configuredLevel = protection.configuredLevel;
    *validLevel = protection.validLevel;
    const auto position = std::find(kPositions.begin(), kPositions.end(), protection.modeSwitch);
    if (position != kPositions.end()) {
      *keySwitch = static_cast<uint16_t>(position - kPositions.begin());
    }
  };
  return flatCall(id, {switchLevel, configuredLevel, validLevel, keySwitch}, error, [&](TMPI_V2Class& connection) {
    return query(connection, pdu::kSzlProtection, pdu::S7_Auswerten_SZL_0132_0004, store);
  });
}

bool MPI_A_IstPasswortNotwendig(int32_t id, bool* needed, char access, uint16_t* error) {
  return flatCall(id, {needed}, error, [&](TMPI_V2Class& connection) {
    if (access != 'R' && access != 'W') {
      return errors::kBadArgument;
    }
    bool flag = false;
    ErrorWord plcError = 0;
    const int result = S7_IstPasswortAbfrageNotwendig(connection, flag, access, plcError);
    const ErrorWord verdict = refusalFirst(result, plcError);
    if (verdict == 0) {
      *needed = flag;
    }
    return verdict;
  });
}

bool MPI_A_PasswortAnAGUebergeben(int32_t id, const char* password, bool* accepted, uint16_t* error) {
  return flatCall(id, {password, accepted}, error, [&](TMPI_V2Class& connection) -> ErrorWord {
    *accepted = false;
    const std::string_view text{password};
    if (text.size() > pdu::Password::extent) {
      return kPasswordTooLong;
    }
    bool verdict = false;
    ErrorWord plcError = 0;
    const int result =
        connection.PasswortUebergeben(pdu::S7_PasswortStringToBin(text, pdu::kPasswordKey), verdict, plcError);
    *accepted = result == 0 && verdict;
    if (*accepted || plcError == kWrongPassword) {
      return 0;
    }
    return plcError != 0 ? plcError : errors::kCommunication;
  });
}

bool MPI_A_GetSystembereiche(int32_t id, uint16_t* inputBytes, uint16_t* outputBytes, uint16_t* flagBytes,
                             uint16_t* timers, uint16_t* counters, uint16_t* addressSpace, uint16_t* localData,
                             uint16_t* error) {
  const auto store = [&](const pdu::SystemAreas& areas) {
    spreadPresent(areas, {inputBytes, outputBytes, flagBytes, timers, counters, addressSpace, localData});
  };
  return flatCall(id, {inputBytes, outputBytes, flagBytes, timers, counters, addressSpace, localData}, error,
                  [&](TMPI_V2Class& connection) {
                    return query(connection, pdu::kSzlSystemAreas, pdu::S7_Auswerten_SZL_0014_0000, store);
                  });
}

bool MPI6_GetSystemValues(int32_t id, uint16_t* inputBytes, uint16_t* outputBytes, uint16_t* flagBytes,
                          uint16_t* timers, uint16_t* counters, uint32_t* workMemory, uint16_t* localData,
                          uint16_t* error) {
  if (workMemory == nullptr) {
    return flatResult(error, [] { return errors::kBadArgument; });
  }
  const auto store = [&](const pdu::MemoryAreas& areas) {
    if (areas[pdu::kWorkMemory].present != 0) {
      *workMemory = areas[pdu::kWorkMemory].totalSize;
    }
  };
  uint16_t addressSpace = 0;
  return MPI_A_GetSystembereiche(id, inputBytes, outputBytes, flagBytes, timers, counters, &addressSpace, localData,
                                 error) &&
         flatCall(id, {}, error, [&](TMPI_V2Class& connection) {
           return query(connection, pdu::kSzlMemory, pdu::S7_Auswerten_SZL_0013_0000, store);
         });
}

bool MPI_A_GetBestellNrCPU(int32_t id, char* orderNumber, uint16_t* error) {
  return flatCall(id, {orderNumber}, error, [&](TMPI_V2Class& connection) {
    *orderNumber = '\0';
    return query(connection, pdu::kSzlModules, pdu::S7_Auswerten_SZL_0011_0000, [&](const pdu::Modules& modules) {
      if (modules.cpu) {
        putText(orderNumber, modules.cpu->orderNumber);
      }
    });
  });
}

bool MPI_A_KannCPUIdentifikationsDatenLiefern(int32_t id, bool* can, uint16_t* error) {
  return flatCall(id, {can}, error, [&](TMPI_V2Class& connection) {
    ErrorWord plcError = 0;
    const int result = offersSzl(connection, pdu::kSzlComponents.id, *can, plcError);
    return refusalFirst(result, plcError);
  });
}

bool MPI_A_GetCPUIdentData(int32_t id, char* station, char* moduleName, char* plant, char* serialNumber,
                           char* memoryCardSerialNumber, char* location, uint16_t* error) {
  const auto evaluate = [&](unsigned char* list, short length) {
    return MPI_V2_MPI_Auswerten_SZL_001C_0000(list, length, station, moduleName, plant, location, serialNumber,
                                              memoryCardSerialNumber);
  };
  return flatCall(id, {station, moduleName, plant, serialNumber, memoryCardSerialNumber, location}, error,
                  [&](TMPI_V2Class& connection) {
                    *station = *moduleName = *plant = *serialNumber = *memoryCardSerialNumber = *location = '\0';
                    return queryList(connection, S7_GetIdentifikationsSZL, evaluate);
                  });
}

bool MPI_A_GetCPUFehlerLEDs(int32_t id, uint8_t* groupOn, uint8_t* groupFlashing, uint8_t* bus1On,
                            uint8_t* bus1Flashing, uint8_t* bus2On, uint8_t* bus2Flashing, uint16_t* error) {
  const auto evaluate = [&](unsigned char* list, short length) {
    return MPI_V2_MPI_Auswerten_SZL_0019_0000(list, length, groupOn, groupFlashing, bus1On, bus1Flashing, bus2On,
                                              bus2Flashing);
  };
  return flatCall(id, {groupOn, groupFlashing, bus1On, bus1Flashing, bus2On, bus2Flashing}, error,
                  [&](TMPI_V2Class& connection) {
                    *groupOn = *groupFlashing = *bus1On = *bus1Flashing = *bus2On = *bus2Flashing = 0;
                    return queryList(connection, S7_GetCPUFehlerLEDsSZL, evaluate);
                  });
}

bool MPI_A_GetAnzahlDB(int32_t id, uint32_t* count, uint16_t* error) {
  return flatCall(id, {count}, error, [&](TMPI_V2Class& connection) { return listDbs(connection, nullptr, count); });
}

bool MPI_A_GetDBs(int32_t id, uint16_t* numbers, uint32_t* count, uint16_t* error) {
  return flatCall(id, {numbers, count}, error,
                  [&](TMPI_V2Class& connection) { return listDbs(connection, numbers, count); });
}

bool MPI_A_GetLaengeDB(int32_t id, uint16_t db, uint16_t* length, uint16_t* error) {
  return flatCall(id, {length}, error, [&](TMPI_V2Class& connection) {
    pdu::BlockInformation information{};
    ErrorWord plcError = 0;
    const int result =
        readBlockInformation(connection, pdu::threeByteId(pdu::BlockType::DB, db), information, plcError);
    *length = result == 0 && plcError == 0 ? information.lengths.back() : 0;
    return flatError(result, plcError);
  });
}

bool MPI6_IsPLCInRunMode(int32_t id, bool* inRun, uint16_t* error) { return MPI_A_IstCPUInRun(id, inRun, error); }

bool MPI6_GetLevelOfProtection(int32_t id, uint16_t* switchLevel, uint16_t* configuredLevel, uint16_t* validLevel,
                               uint16_t* keySwitch, uint16_t* error) {
  return MPI_A_GetSchutzStufen(id, switchLevel, configuredLevel, validLevel, keySwitch, error);
}

bool MPI6_IsPasswordRequired(int32_t id, bool* needed, char access, uint16_t* error) {
  return MPI_A_IstPasswortNotwendig(id, needed, access, error);
}

bool MPI6_SendPasswordToPlc(int32_t id, const char* password, bool* accepted, uint16_t* error) {
  return MPI_A_PasswortAnAGUebergeben(id, password, accepted, error);
}

bool MPI6_GetOrderNrPlc(int32_t id, char* orderNumber, uint16_t* error) {
  return MPI_A_GetBestellNrCPU(id, orderNumber, error);
}

bool MPI6_CanPlcSendIdentData(int32_t id, bool* can, uint16_t* error) {
  return MPI_A_KannCPUIdentifikationsDatenLiefern(id, can, error);
}

bool MPI6_GetPlcIdentData(int32_t id, char* station, char* moduleName, char* plant, char* serialNumber,
                          char* memoryCardSerialNumber, char* location, uint16_t* error) {
  return MPI_A_GetCPUIdentData(id, station, moduleName, plant, serialNumber, memoryCardSerialNumber, location, error);
}

bool MPI6_GetPlcErrorLED(int32_t id, uint8_t* groupOn, uint8_t* groupFlashing, uint8_t* bus1On, uint8_t* bus1Flashing,
                         uint8_t* bus2On, uint8_t* bus2Flashing, uint16_t* error) {
  return MPI_A_GetCPUFehlerLEDs(id, groupOn, groupFlashing, bus1On, bus1Flashing, bus2On, bus2Flashing, error);
}

bool MPI6_GetCountDB(int32_t id, uint32_t* count, uint16_t* error) { return MPI_A_GetAnzahlDB(id, count, error); }

bool MPI6_GetDBInPlc(int32_t id, uint16_t* numbers, uint32_t* count, uint16_t* error) {
  return MPI_A_GetDBs(id, numbers, count, error);
}

bool MPI6_GetLengthDB(int32_t id, uint16_t db, uint16_t* length, uint16_t* error) {
  return MPI_A_GetLaengeDB(id, db, length, error);
}
