// What a GSD file says about the station. Each query takes the first line from `startLine` on that carries its keyword,
// also when that line stands inside a module.
#ifndef TQ4_GSD_STATION_H
#define TQ4_GSD_STATION_H

#include "tq4/gsd/records.h"

// ---- The file

// Sets *isProfibusDp to 1 when a line of the file carries "#Profibus_DP", else to 0, and returns 0.
GSD_API int GSD_IstProfibusDPGSDDatei(GSD_DATEI_VERWALTUNG_STRUCT* record, int* isProfibusDp);
// Sets *line to the index of the (last) stored line of Vendor_Name, to be used as a start line, and returns 0;
// GSD_ERROR_VENDOR_NAME, with *line 0, when the keyword is absent.
GSD_API int GSD_GetDateiZeilenNummerFuerVendor_Name(GSD_DATEI_VERWALTUNG_STRUCT* record, int* line);
// GSD_Revision. GSD_ERROR_REVISION when it is absent or not 1 to 255.
GSD_API int GSD_GetGSDRevisionVonGSDDatei(GSD_DATEI_VERWALTUNG_STRUCT* record, unsigned char* revision);

// ---- Identity. A text is empty when its keyword is absent, and after a failure.

// Ident_Number. GSD_ERROR_GENERAL when it is absent or no 16-bit number.
GSD_API int GSD_GetIdentNummerVonStation(GSD_DATEI_VERWALTUNG_STRUCT* record, unsigned short* ident, int startLine);
// Station_Type: 0 slave, 1 master. GSD_ERROR_STATION_TYPE when it is absent or anything else.
GSD_API int GSD_IstGeraetMasterOderSlave(GSD_DATEI_VERWALTUNG_STRUCT* record, unsigned char* master, int startLine);
// Modular_Station: 0 (also when absent) or 1. GSD_ERROR_MODULAR_STATION for anything else.
GSD_API int GSD_IstGeraetModular(GSD_DATEI_VERWALTUNG_STRUCT* record, unsigned char* modular, int startLine);
// Vendor_Name into GSD_VENDOR_NAME_SIZE bytes. GSD_ERROR_VENDOR_NAME when it is not quoted or too long.
GSD_API int GSD_GetVendorNameString(GSD_DATEI_VERWALTUNG_STRUCT* record, char* name, int startLine);
// Model_Name into GSD_MODEL_NAME_SIZE bytes. GSD_ERROR_MODEL_NAME when it is absent, not quoted or too long.
GSD_API int GSD_GetModelNameString(GSD_DATEI_VERWALTUNG_STRUCT* record, char* name, int startLine);
// OrderNumber into GSD_ORDER_NUMBER_SIZE bytes. GSD_ERROR_TEXT when it is not quoted or too long.
GSD_API int GSD_GetOrderNumberString(GSD_DATEI_VERWALTUNG_STRUCT* record, char* number, int startLine);
// Info_Text, cut to fit GSD_INFO_TEXT_SIZE bytes. GSD_ERROR_TEXT when it has no opening quote.
GSD_API int GSD_GetInfoTextString(GSD_DATEI_VERWALTUNG_STRUCT* record, char* text, int startLine);
// Bitmap_Device into GSD_BITMAP_NAME_SIZE bytes. When no <name>.BMP lies beside the GSD file but a <name>*.BMP does,
// that file's name without its extension is given; case is ignored. GSD_ERROR_BITMAP when the name is not quoted, is
// too long or holds any of \ / : * ?
GSD_API int GSD_GetBMPDateiNameString(GSD_DATEI_VERWALTUNG_STRUCT* record, char* name, int startLine);

// ---- Baud rates

// Bits 0 to 9 stand for 9.6, 19.2, 45.45, 93.75, 187.5 and 500 kbit/s, 1.5, 3, 6 and 12 Mbit/s.
GSD_API int GSD_GetUnterstuetzteBaudratenVonStation(GSD_DATEI_VERWALTUNG_STRUCT* record, unsigned short* bits,
                                                    int startLine);
// The MaxTsdr_* lines. An absent one gives 0; one without "=" or with a negative value leaves its member as it was.
// GSD_ERROR_GENERAL for a value that does not fit.
GSD_API int GSD_GetMaxTsdrWerteVonStation(GSD_DATEI_VERWALTUNG_STRUCT* record, Max_Tsdr_Fuer_Baudrate_Struct* delays,
                                          int startLine);

// ---- Flags. Each sets its output to 1 when the keyword has the value 1, else (also when it is absent) to 0, and
// returns 0.

// FixPresetModules
GSD_API int GSD_IstStationMitFixPresetModules(GSD_DATEI_VERWALTUNG_STRUCT* record, int* fixed, int startLine);
// DPV1_Slave
GSD_API int GSD_KannSlaveDPV1Protokoll(GSD_DATEI_VERWALTUNG_STRUCT* record, int* supported, int startLine);
// Update_Alarm_supp
GSD_API int GSD_GetUpdateAlarmSuppVonStation(GSD_DATEI_VERWALTUNG_STRUCT* record, unsigned char* supported,
                                             int startLine);
// Status_Alarm_supp
GSD_API int GSD_GetStatusAlarmSuppVonStation(GSD_DATEI_VERWALTUNG_STRUCT* record, unsigned char* supported,
                                             int startLine);
// Check_Cfg_Mode
GSD_API int GSD_GetCheckCfgModeVonStation(GSD_DATEI_VERWALTUNG_STRUCT* record, unsigned char* mode, int startLine);
// Publisher_supp
GSD_API int GSD_GetPublisherSuppVonStation(GSD_DATEI_VERWALTUNG_STRUCT* record, unsigned char* supported,
                                           int startLine);
// WD_Base_1ms_supp
GSD_API int GSD_GetWDBase1msSuppVonStation(GSD_DATEI_VERWALTUNG_STRUCT* record, unsigned char* supported,
                                           int startLine);
// Pull_Plug_Alarm_supp
GSD_API int GSD_GetPullPlugAlarmSuppVonStation(GSD_DATEI_VERWALTUNG_STRUCT* record, unsigned char* supported,
                                               int startLine);
// Process_Alarm_supp
GSD_API int GSD_GetProcessAlarmSuppVonStation(GSD_DATEI_VERWALTUNG_STRUCT* record, unsigned char* supported,
                                              int startLine);
// Diagnostic_Alarm_supp
GSD_API int GSD_GetDiagnosticAlarmSuppVonStation(GSD_DATEI_VERWALTUNG_STRUCT* record, unsigned char* supported,
                                                 int startLine);

// ---- Numbers. The output is 0 when the keyword is absent; a value that does not fit it gives GSD_ERROR_GENERAL, with
// the output 0.

// C1_Read_Write_supp
GSD_API int GSD_GetC1ReadWriteSuppVonStation(GSD_DATEI_VERWALTUNG_STRUCT* record, unsigned char* supported,
                                             int startLine);
// C2_Read_Write_supp
GSD_API int GSD_GetC2ReadWriteSuppVonStation(GSD_DATEI_VERWALTUNG_STRUCT* record, unsigned char* supported,
                                             int startLine);
// Diag_Update_Delay
GSD_API int GSD_GetDiagUpdateDelayVonStation(GSD_DATEI_VERWALTUNG_STRUCT* record, unsigned char* delay, int startLine);
// C1_Response_Timeout, in units of 10 ms
GSD_API int GSD_GetC1ResponseTimeoutVonStation(GSD_DATEI_VERWALTUNG_STRUCT* record, unsigned short* timeout,
                                               int startLine);

// ---- Likewise, but a negative value counts as absent.

// Min_Slave_Intervall, in units of 100 microseconds
GSD_API int GSD_GetMinSlaveIntervallVonStation(GSD_DATEI_VERWALTUNG_STRUCT* record, unsigned short* interval,
                                               int startLine);
// Max_Diag_Data_Len, in bytes
GSD_API int GSD_GetMaxDiagDataLenVonStation(GSD_DATEI_VERWALTUNG_STRUCT* record, unsigned short* length, int startLine);
// Modul_Offset, the number of the first slot
GSD_API int GSD_GetModulOffsetVonStation(GSD_DATEI_VERWALTUNG_STRUCT* record, int* offset, int startLine);
// Fail_Safe
GSD_API int GSD_GetFailSafeVonStation(GSD_DATEI_VERWALTUNG_STRUCT* record, unsigned char* failSafe, int startLine);
// Freeze_Mode_supp
GSD_API int GSD_GetFreezeModeSuppVonStation(GSD_DATEI_VERWALTUNG_STRUCT* record, unsigned char* supported,
                                            int startLine);
// Sync_Mode_supp
GSD_API int GSD_GetSyncModeSuppVonStation(GSD_DATEI_VERWALTUNG_STRUCT* record, unsigned char* supported, int startLine);
// Slave_Family, without the sub-families that follow an "@"
GSD_API int GSD_GetSlaveFamilyVonStation(GSD_DATEI_VERWALTUNG_STRUCT* record, unsigned char* family, int startLine);
// Max_Module
GSD_API int GSD_GetMaxAnzahlModule(GSD_DATEI_VERWALTUNG_STRUCT* record, unsigned short* count, int startLine);

// ---- Limits in bytes. The output is 65535 when the keyword is absent or its value is not 0 to 65535.

// Max_Input_Len
GSD_API int GSD_GetMaxInputLenVonStation(GSD_DATEI_VERWALTUNG_STRUCT* record, unsigned short* length, int startLine);
// Max_Output_Len
GSD_API int GSD_GetMaxOutputLenVonStation(GSD_DATEI_VERWALTUNG_STRUCT* record, unsigned short* length, int startLine);
// Max_Data_Len
GSD_API int GSD_GetMaxDataLenVonStation(GSD_DATEI_VERWALTUNG_STRUCT* record, unsigned short* length, int startLine);

#endif
