// The keywords that describe a station, and how the value of each is read.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "tq4/gsd/records.h"

namespace tq4::gsd::keyword {

enum class Rule {
  Flag,      // 1 for the value 1, else 0
  Number,    // fails when it does not fit the output
  Quantity,  // likewise, but a negative value counts as absent
  Limit,     // the output's maximum when absent or when it does not fit
  Choice,    // 0 or 1, and nothing else
  Revision,  // a Number of at least 1
  Ident,     // a Number that must be written out properly: the slave refuses a master that has it wrong
};

struct Numeric {
  std::string_view word;
  Rule rule;
  int whenAbsent = 0;
  int whenMalformed = GSD_ERROR_GENERAL;
};

struct Text {
  std::string_view word;
  std::size_t bufferSize;
  int whenAbsent;
  int whenMalformed;
  bool mayBeCut = false;
};

struct BaudRate {
  Numeric supported;
  Numeric delay;
  std::int32_t Max_Tsdr_Fuer_Baudrate_Struct::*member;
};

constexpr std::string_view kProfibusDp = "#Profibus_DP";

constexpr Text kVendorName{"Vendor_Name", GSD_VENDOR_NAME_SIZE, 0, GSD_ERROR_VENDOR_NAME};
constexpr Text kModelName{"Model_Name", GSD_MODEL_NAME_SIZE, GSD_ERROR_MODEL_NAME, GSD_ERROR_MODEL_NAME};
constexpr Text kOrderNumber{"OrderNumber", GSD_ORDER_NUMBER_SIZE, 0, GSD_ERROR_TEXT};
constexpr Text kInfoText{"Info_Text", GSD_INFO_TEXT_SIZE, 0, GSD_ERROR_TEXT, true};
constexpr Text kBitmapDevice{"Bitmap_Device", GSD_BITMAP_NAME_SIZE, 0, GSD_ERROR_BITMAP};

constexpr Numeric kGsdRevision{"GSD_Revision", Rule::Revision, GSD_ERROR_REVISION, GSD_ERROR_REVISION};
constexpr Numeric kIdentNumber{"Ident_Number", Rule::Ident, GSD_ERROR_GENERAL};
constexpr Numeric kStationType{"Station_Type", Rule::Choice, GSD_ERROR_STATION_TYPE, GSD_ERROR_STATION_TYPE};
constexpr Numeric kModularStation{"Modular_Station", Rule::Choice, 0, GSD_ERROR_MODULAR_STATION};
constexpr Numeric kFixPresetModules{"FixPresetModules", Rule::Flag};
constexpr Numeric kDpv1Slave{"DPV1_Slave", Rule::Flag};
constexpr Numeric kUpdateAlarmSupp{"Update_Alarm_supp", Rule::Flag};
constexpr Numeric kStatusAlarmSupp{"Status_Alarm_supp", Rule::Flag};
constexpr Numeric kCheckCfgMode{"Check_Cfg_Mode", Rule::Flag};
constexpr Numeric kPublisherSupp{"Publisher_supp", Rule::Flag};
constexpr Numeric kWdBase1msSupp{"WD_Base_1ms_supp", Rule::Flag};
constexpr Numeric kPullPlugAlarmSupp{"Pull_Plug_Alarm_supp", Rule::Flag};
constexpr Numeric kProcessAlarmSupp{"Process_Alarm_supp", Rule::Flag};
constexpr Numeric kDiagnosticAlarmSupp{"Diagnostic_Alarm_supp", Rule::Flag};
constexpr Numeric kC1ReadWriteSupp{"C1_Read_Write_supp", Rule::Number};
constexpr Numeric kC2ReadWriteSupp{"C2_Read_Write_supp", Rule::Number};
constexpr Numeric kDiagUpdateDelay{"Diag_Update_Delay", Rule::Number};
constexpr Numeric kC1ResponseTimeout{"C1_Response_Timeout", Rule::Number};
constexpr Numeric kMinSlaveIntervall{"Min_Slave_Intervall", Rule::Quantity};
constexpr Numeric kMaxDiagDataLen{"Max_Diag_Data_Len", Rule::Quantity};
constexpr Numeric kModulOffset{"Modul_Offset", Rule::Quantity};
constexpr Numeric kFailSafe{"Fail_Safe", Rule::Quantity};
constexpr Numeric kFreezeModeSupp{"Freeze_Mode_supp", Rule::Quantity};
constexpr Numeric kSyncModeSupp{"Sync_Mode_supp", Rule::Quantity};
constexpr Numeric kSlaveFamily{"Slave_Family", Rule::Quantity};
constexpr Numeric kMaxModule{"Max_Module", Rule::Quantity};
constexpr Numeric kMaxInputLen{"Max_Input_Len", Rule::Limit};
constexpr Numeric kMaxOutputLen{"Max_Output_Len", Rule::Limit};
constexpr Numeric kMaxDataLen{"Max_Data_Len", Rule::Limit};

// In the order of their bits.
constexpr std::array<BaudRate, 10> kBaudRates{{
    {{"9.6_supp", Rule::Flag}, {"MaxTsdr_9.6", Rule::Quantity}, &Max_Tsdr_Fuer_Baudrate_Struct::at9k6},
    {{"19.2_supp", Rule::Flag}, {"MaxTsdr_19.2", Rule::Quantity}, &Max_Tsdr_Fuer_Baudrate_Struct::at19k2},
    {{"45.45_supp", Rule::Flag}, {"MaxTsdr_45.45", Rule::Quantity}, &Max_Tsdr_Fuer_Baudrate_Struct::at45k45},
    {{"93.75_supp", Rule::Flag}, {"MaxTsdr_93.75", Rule::Quantity}, &Max_Tsdr_Fuer_Baudrate_Struct::at93k75},
    {{"187.5_supp", Rule::Flag}, {"MaxTsdr_187.5", Rule::Quantity}, &Max_Tsdr_Fuer_Baudrate_Struct::at187k5},
    {{"500_supp", Rule::Flag}, {"MaxTsdr_500", Rule::Quantity}, &Max_Tsdr_Fuer_Baudrate_Struct::at500k},
    {{"1.5M_supp", Rule::Flag}, {"MaxTsdr_1.5M", Rule::Quantity}, &Max_Tsdr_Fuer_Baudrate_Struct::at1M5},
    {{"3M_supp", Rule::Flag}, {"MaxTsdr_3M", Rule::Quantity}, &Max_Tsdr_Fuer_Baudrate_Struct::at3M},
    {{"6M_supp", Rule::Flag}, {"MaxTsdr_6M", Rule::Quantity}, &Max_Tsdr_Fuer_Baudrate_Struct::at6M},
    {{"12M_supp", Rule::Flag}, {"MaxTsdr_12M", Rule::Quantity}, &Max_Tsdr_Fuer_Baudrate_Struct::at12M},
}};

}  // namespace tq4::gsd::keyword
