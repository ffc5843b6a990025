// The user parameters of the station and its modules, and the records that describe them.
#ifndef TQ4_GSD_PARAMETERS_H
#define TQ4_GSD_PARAMETERS_H

#include "tq4/gsd/records.h"

// ---- Default bytes. The queries add to what a GSD_Liste_Struct holds, and what they wrote before a failure stays.

// Writes the Ext_User_Prm_Data_Const bytes of `count` modules, then the default of every Ext_User_Prm_Data_Ref over
// them, into list[first] and those after it; raises userParameterLength to cover them and appends the references, which
// the host frees with GSD_AlleExtUserPrmDataRefAngabenStructLoeschen. The definitions and text lists that are referred
// to are added to the record. "Bit(first-last)" is read as a BitArea, whose default must fit its bits.
// Ext_Module_Prm_Data_Len and the F_ parameters of fail-safe modules are not read.
//   GSD_ERROR_MODULE      too few modules; a constant with a bad offset or a bad hexadecimal list
//   GSD_ERROR_CONSTANT    a constant with a bad decimal list
//   GSD_ERROR_REFERENCE   a malformed reference, or one that reaches past byte 500
//   GSD_ERROR_DEFINITION, GSD_ERROR_TEXT_LIST   the block is missing, malformed or too large
//   GSD_ERROR_DEFINITION_TYPE, GSD_ERROR_TOO_MANY_DEFINITIONS, GSD_ERROR_TOO_MANY_REFERENCES
GSD_API int GSD_GetDefaultUserPrmDataDefinitionVonAllenModulen(GSD_DATEI_VERWALTUNG_STRUCT* record,
                                                               GSD_Liste_Struct** list, unsigned short first,
                                                               unsigned short count, int startLine);

// The same from the lines outside the modules. Every bad constant gives GSD_ERROR_CONSTANT, as does one that lies
// beyond userParameterLength when the host has set that beforehand.
GSD_API int GSD_GetDefaultUserPrmDataDefinitionVonStation(GSD_DATEI_VERWALTUNG_STRUCT* record,
                                                          GSD_Liste_Struct* station, int startLine);

// Only the constants of the station.
GSD_API int GSD_GetExtUserParameterDataConstVonStation(GSD_DATEI_VERWALTUNG_STRUCT* record, GSD_Liste_Struct* station,
                                                       int startLine);

// The plain User_Prm_Data list, into GSD_USER_PRM_DATA_SIZE bytes. Without a list it gives User_Prm_Data_Len zeros, or
// none if the file has a Max_User_Prm_Data_Len. The length is 0 when User_Prm_Data_Len is absent or 0, and when the
// station has Ext_User_Prm_Data_Const lines. GSD_ERROR_PRM_DATA_LENGTH or GSD_ERROR_PRM_DATA when the length or the
// list is malformed or exceeds 237.
GSD_API int GSD_GetDefaultUserParameterDataVonStation(GSD_DATEI_VERWALTUNG_STRUCT* record, unsigned char* bytes,
                                                      unsigned short* length, int startLine);

// ---- The definitions gathered so far

// Reads record->definitions[index] from the file again, by its reference. GSD_ERROR_DEFINITION leaves it as it was.
GSD_API int GSD_GetExtUserPrmDataInfos(GSD_DATEI_VERWALTUNG_STRUCT* record, int index);

// Sets slotFlag to 1 in the definitions named exactly "[SlotNumber]", and to 0 in the others.
GSD_API int GSD_ExtUserPrmDataBezeichnungenNachSchluesselwortenDurchsuchen(GSD_DATEI_VERWALTUNG_STRUCT* record);

// The index of the first of `count` definitions with this reference, or -1.
GSD_API int GSD_GetArrayIndexVonPrmDataInfoStruct(Ext_User_Prm_Data_InfoStruct** array, int count,
                                                  unsigned short reference);

// The index of the first of `count` text lists with this number, or -1.
GSD_API int GSD_GetIndexVonPrmTextDefStruct(Prm_Text_Def_Struct** array, int count, int number);

// ---- Creating: stores a zeroed record at array[*count] and raises *count. 1 for success; 0 for a null pointer, at the
// limit, or without memory.

// Up to GSD_MAX_REFERENCES.
GSD_API int GSD_ExtUserPrmDataRefAngabenStructAnlegen(Ext_User_Prm_Data_Ref_Angaben_Struct** array,
                                                      unsigned short* count);
// Up to GSD_MAX_DEFINITIONS.
GSD_API int GSD_PrmDataInfoStructAnlegen(Ext_User_Prm_Data_InfoStruct** array, int* count);
// Up to GSD_MAX_TEXT_LISTS.
GSD_API int GSD_PrmTextDefStructAnlegen(Prm_Text_Def_Struct** array, int* count);
// Up to GSD_MAX_TEXTS.
GSD_API int GSD_PrmTextTextAngabeStructAnlegen(Prm_Text_Text_Angabe_Struct** array, int* count);

// ---- Copying: 1 for success; 0 for a null pointer or a source whose count exceeds its array.

// Copies both members.
GSD_API int GSD_ExtUserPrmDataRefAngabenStructKopieren(Ext_User_Prm_Data_Ref_Angaben_Struct* destination,
                                                       Ext_User_Prm_Data_Ref_Angaben_Struct* source);
// Copies every member, but of the values only the first valueCount.
GSD_API int GSD_PrmDataInfoStructKopieren(Ext_User_Prm_Data_InfoStruct* destination,
                                          Ext_User_Prm_Data_InfoStruct* source);
// Copies the texts into the destination's own text records, which the host must have created.
GSD_API int GSD_PrmTextDefStructKopieren(Prm_Text_Def_Struct* destination, Prm_Text_Def_Struct* source);

// ---- Freeing: frees *count records, sets their pointers to null and *count to 0.

// 1 for success, 0 for a null pointer.
GSD_API int GSD_AlleExtUserPrmDataRefAngabenStructLoeschen(Ext_User_Prm_Data_Ref_Angaben_Struct** array,
                                                           unsigned short* count);
// Always 1.
GSD_API int GSD_AllePrmTextTextAngabeStructLoeschen(Prm_Text_Text_Angabe_Struct** array, int* count);

#endif
