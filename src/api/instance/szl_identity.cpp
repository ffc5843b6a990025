#include "tq4/mpi_v2/szl_identity.h"

#include "api/outputs.h"
#include "pdu/szl_identity.h"

using namespace tq4;
using namespace tq4::api;

namespace {

void storeModule(const pdu::Module& module, char* orderNumber, unsigned short* type, unsigned short* version,
                 unsigned short* release) {
  putText(orderNumber, module.orderNumber);
  *type = module.type;
  ByteReader words{module.version};
  *version = words.u16();
  *release = words.u16();
}

void storeFirmware(const pdu::Module& firmware, char* text, unsigned char* version) {
  putText(text, firmware.orderNumber);
  std::copy(firmware.version.begin(), firmware.version.end(), version);
}

}  // namespace

int MPI_V2_MPI_Auswerten_SZL_0000_0000(unsigned char* list, short length, unsigned short* ids, unsigned short* count,
                                       unsigned short capacity) {
  return evaluator({ids, count}, [&] {
    *count = 0;
    const auto found = pdu::S7_Auswerten_SZL_0000_0000(hostBytes(list, length));
    if (!found || found->size() > capacity) {
      return false;
    }
    std::copy(found->begin(), found->end(), ids);
    *count = static_cast<unsigned short>(found->size());
    return true;
  });
}

int MPI_V2_MPI_Auswerten_SZL_0019_0000(unsigned char* list, short length, unsigned char* groupOn,
                                       unsigned char* groupFlashing, unsigned char* bus1On, unsigned char* bus1Flashing,
                                       unsigned char* bus2On, unsigned char* bus2Flashing) {
  return evaluator({groupOn, groupFlashing, bus1On, bus1Flashing, bus2On, bus2Flashing}, [&] {
    pdu::FaultLeds leds;
    const bool whole = pdu::S7_Auswerten_SZL_0019_0000(hostBytes(list, length), leds);
    spread(std::array{leds.group.on, leds.bus1.on, leds.bus2.on}, {groupOn, bus1On, bus2On});
    spread(std::array{leds.group.flashing, leds.bus1.flashing, leds.bus2.flashing},
           {groupFlashing, bus1Flashing, bus2Flashing});
    return whole;
  });
}

int MPI_V2_MPI_Auswerten_SZL_001C_0000(unsigned char* list, short length, char* station, char* module, char* plant,
                                       char* location, char* serialNumber, char* memoryCardSerialNumber) {
  return evaluator({station, module, plant, location, serialNumber, memoryCardSerialNumber}, [&] {
    pdu::ComponentTexts texts;
    const bool whole = pdu::S7_Auswerten_SZL_001C_0000(hostBytes(list, length), texts);
    putText(station, texts.station);
    putText(module, texts.module);
    putText(plant, texts.plant);
    putText(location, texts.location);
    putText(serialNumber, texts.serialNumber);
    putText(memoryCardSerialNumber, texts.memoryCardSerialNumber);
    return whole;
  });
}

int MPI_V2_MPI_Auswerten_SZL_0011_0000(unsigned char* answer, char* orderNumber, unsigned short* type,
                                       unsigned short* version, unsigned short* release, char* firmwareText,
                                       unsigned char* firmwareVersion, short length) {
  return evaluator({orderNumber, type, version, release, firmwareText, firmwareVersion}, [&] {
    *orderNumber = '\0';
    *firmwareText = '\0';
    const auto modules = pdu::S7_Auswerten_SZL_0011_0000(hostBytes(answer, length));
    if (modules && modules->cpu) {
      storeModule(*modules->cpu, orderNumber, type, version, release);
    }
    if (modules && modules->firmware) {
      storeFirmware(*modules->firmware, firmwareText, firmwareVersion);
    }
    return modules.has_value();
  });
}

int MPI_V2_MPI_Auswerten_SZL_0711_0000(unsigned char* answer, char* firmwareText, unsigned short* type,
                                       unsigned char* firmwareVersion, short length) {
  return evaluator({firmwareText, type, firmwareVersion}, [&] {
    const auto firmware = pdu::S7_Auswerten_SZL_0711_0000(hostBytes(answer, length));
    if (firmware) {
      storeFirmware(*firmware, firmwareText, firmwareVersion);
      *type = firmware->type;
    }
    return firmware.has_value();
  });
}

int MPI_V2_MPI_Auswerten_SZL_0111_0000(unsigned char* answer, char* orderNumber, unsigned short* type,
                                       unsigned short* version, unsigned short* release, short length) {
  return evaluator({orderNumber, type, version, release}, [&] {
    const auto module = pdu::S7_Auswerten_SZL_0111_0000(hostBytes(answer, length));
    if (module) {
      storeModule(*module, orderNumber, type, version, release);
    }
    return module.has_value();
  });
}

int MPI_V2_Auswerten_SZL_0132_0001(unsigned char* answer, short length, unsigned char* byte3, unsigned char* byte7,
                                   unsigned char* byte5, unsigned char* byte9, unsigned char* byte15,
                                   unsigned char* byte17, unsigned char* byte11, unsigned char* byte13,
                                   unsigned char* byte19, unsigned char* byte34, unsigned char* sum) {
  return evaluator({byte3, byte7, byte5, byte9, byte15, byte17, byte11, byte13, byte19, byte34, sum}, [&] {
    const auto counts = pdu::S7_Auswerten_SZL_0132_0001(hostBytes(answer, length));
    spread(counts.value_or(pdu::ConnectionCounts{}),
           {byte3, byte7, byte5, byte9, byte15, byte17, byte11, byte13, byte19, byte34, sum});
    return counts.has_value();
  });
}

int MPI_V2_MPI_Auswerten_SZL_0132_0004(unsigned char* answer, unsigned short* switchLevel,
                                       unsigned short* configuredLevel, unsigned short* validLevel, char* modeSwitch,
                                       short length) {
  return evaluator({switchLevel, configuredLevel, validLevel, modeSwitch}, [&] {
    const auto protection = pdu::S7_Auswerten_SZL_0132_0004(hostBytes(answer, length));
    if (protection) {
      *switchLevel = protection->switchLevel;
      *configuredLevel = protection->configuredLevel;
      *validLevel = protection->validLevel;
      putText(modeSwitch, pdu::textOf(protection->modeSwitch));
    }
    return protection.has_value();
  });
}

int MPI_V2_MPI_Auswerten_SZL_0131_0002(unsigned char* answer, short length, bool* flag) {
  return evaluator({flag}, [&] {
    const std::optional<bool> bit = pdu::S7_Auswerten_SZL_0131_0002(hostBytes(answer, length));
    *flag = bit.value_or(false);
    return bit.has_value();
  });
}
