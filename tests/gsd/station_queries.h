// The station queries that give one number, by the type of their output.
#pragma once

#include "tq4/gsd.h"

namespace tq4::test {

template <typename Output>
struct NumberQuery {
  const char* keyword;
  int (*run)(GSD_DATEI_VERWALTUNG_STRUCT*, Output*, int startLine);
};

constexpr NumberQuery<unsigned char> kByteQueries[] = {
    {"Update_Alarm_supp", GSD_GetUpdateAlarmSuppVonStation},
    {"Status_Alarm_supp", GSD_GetStatusAlarmSuppVonStation},
    {"Check_Cfg_Mode", GSD_GetCheckCfgModeVonStation},
    {"Publisher_supp", GSD_GetPublisherSuppVonStation},
    {"WD_Base_1ms_supp", GSD_GetWDBase1msSuppVonStation},
    {"Pull_Plug_Alarm_supp", GSD_GetPullPlugAlarmSuppVonStation},
    {"Process_Alarm_supp", GSD_GetProcessAlarmSuppVonStation},
    {"Diagnostic_Alarm_supp", GSD_GetDiagnosticAlarmSuppVonStation},
    {"C1_Read_Write_supp", GSD_GetC1ReadWriteSuppVonStation},
    {"C2_Read_Write_supp", GSD_GetC2ReadWriteSuppVonStation},
    {"Diag_Update_Delay", GSD_GetDiagUpdateDelayVonStation},
    {"Fail_Safe", GSD_GetFailSafeVonStation},
    {"Freeze_Mode_supp", GSD_GetFreezeModeSuppVonStation},
    {"Sync_Mode_supp", GSD_GetSyncModeSuppVonStation},
    {"Slave_Family", GSD_GetSlaveFamilyVonStation},
    {"Modular_Station", GSD_IstGeraetModular},
    {"Station_Type", GSD_IstGeraetMasterOderSlave},
};

constexpr NumberQuery<unsigned short> kWordQueries[] = {
    {"C1_Response_Timeout", GSD_GetC1ResponseTimeoutVonStation},
    {"Min_Slave_Intervall", GSD_GetMinSlaveIntervallVonStation},
    {"Max_Diag_Data_Len", GSD_GetMaxDiagDataLenVonStation},
    {"Max_Input_Len", GSD_GetMaxInputLenVonStation},
    {"Max_Output_Len", GSD_GetMaxOutputLenVonStation},
    {"Max_Data_Len", GSD_GetMaxDataLenVonStation},
    {"Ident_Number", GSD_GetIdentNummerVonStation},
    {"Max_Module", GSD_GetMaxAnzahlModule},
    {"9.6_supp", GSD_GetUnterstuetzteBaudratenVonStation},
};

constexpr NumberQuery<int> kIntQueries[] = {
    {"FixPresetModules", GSD_IstStationMitFixPresetModules},
    {"DPV1_Slave", GSD_KannSlaveDPV1Protokoll},
    {"Modul_Offset", GSD_GetModulOffsetVonStation},
};

// Calls visit(query, a zero of its output type) for each.
template <typename Visit>
void forEachNumberQuery(Visit visit) {
  for (const auto& query : kByteQueries) {
    visit(query, static_cast<unsigned char>(0));
  }
  for (const auto& query : kWordQueries) {
    visit(query, static_cast<unsigned short>(0));
  }
  for (const auto& query : kIntQueries) {
    visit(query, 0);
  }
}

}  // namespace tq4::test
