#include "api/flat/call.h"
#include "api/outputs.h"
#include "pdu/date_time.h"
#include "tq4/mpi6/plc.h"

using namespace tq4;
using namespace tq4::api;

namespace {

constexpr ErrorWord kNotSupported = 724;
constexpr ErrorWord kNotInRun = 725;
constexpr ErrorWord kWrongMode = 726;
constexpr ErrorWord kWrongSwitchPosition = 727;

constexpr ErrorWord kPlcBusy = 0x8001;
constexpr ErrorWord kPlcLacksService = 0x8104;
constexpr ErrorWord kPlcLacksOperation = 0x8702;

struct Translation {
  ErrorWord plc;
  ErrorWord flat;
};

bool command(std::int32_t id, int (TMPI_V2Class::*method)(ErrorWord&), std::initializer_list<Translation> translations,
             std::uint16_t* error) {
  return flatCall(id, {}, error, [&](TMPI_V2Class& connection) {
    ErrorWord plcError = 0;
    const int result = (connection.*method)(plcError);
    for (const Translation& translation : translations) {
      if (plcError == translation.plc) {
        return flatError(result, translation.flat);
      }
    }
    return flatError(result, plcError);
  });
}

bool MPIA_UhrzeitPruefen(pdu::DateAndTime clock) { return pdu::S7_GetDateAndTimeString(clock).has_value(); }

void MPIA_UhrzeitPruefenUndFormatieren(pdu::DateAndTime clock, char* text) {
  putText(text, pdu::S7_GetDateAndTimeString(clock).value_or(""));
}

}  // namespace

bool MPI6_SetPLCToStop(int32_t id, uint16_t* error) {
  return command(id, &TMPI_V2Class::Stop, {{errors::kWrongPlcState, kWrongMode}}, error);
}

bool MPI6_PLCWarmRestart(int32_t id, uint16_t* error) {
  return command(id, &TMPI_V2Class::Neustart, {{errors::kWrongPlcState, kWrongSwitchPosition}}, error);
}

bool MPI6_CPUNeustart(int32_t id, uint16_t* error) { return MPI6_PLCWarmRestart(id, error); }

bool MPI6_PLCHotRestart(int32_t id, uint16_t* error) {
  return command(id, &TMPI_V2Class::Wiederanlauf,
                 {{kPlcLacksService, kNotSupported}, {errors::kWrongPlcState, kWrongSwitchPosition}}, error);
}

bool MPI6_CPUWiederanlauf(int32_t id, uint16_t* error) { return MPI6_PLCHotRestart(id, error); }

bool MPI6_CopyRamToRom(int32_t id, uint16_t* error) {
  return command(id, &TMPI_V2Class::RamNachRomUebertragen, {{kPlcLacksOperation, kNotSupported}, {kPlcBusy, kNotInRun}},
                 error);
}

bool MPI6_ReadPlcClock(int32_t id, uint8_t* clock, char* text, uint16_t* error) {
  if (text != nullptr) {
    *text = '\0';
  }
  return flatCall(id, {clock, text}, error, [&](TMPI_V2Class& connection) {
    std::array<std::uint8_t, pdu::DateAndTime::extent> time{};
    ErrorWord plcError = 0;
    const int result = connection.UhrzeitAuslesen(time, plcError);
    if (result == 0 && plcError == 0) {
      std::copy(time.begin(), time.end(), clock);
      MPIA_UhrzeitPruefenUndFormatieren(time, text);
    }
    return flatError(result, plcError);
  });
}

bool MPI6_WritePlcClock(int32_t id, const uint8_t* clock, uint16_t* error) {
  return flatCall(id, {clock}, error, [&](TMPI_V2Class& connection) {
    const pdu::DateAndTime time{clock, pdu::DateAndTime::extent};
    if (!MPIA_UhrzeitPruefen(time)) {
      return errors::kBadArgument;
    }
    ErrorWord plcError = 0;
    const int result = connection.UhrzeitUebergeben(time, plcError);
    return flatError(result, plcError);
  });
}
