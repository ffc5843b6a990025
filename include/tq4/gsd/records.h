// The error codes, sizes and records of gsdtora3.
#ifndef TQ4_GSD_RECORDS_H
#define TQ4_GSD_RECORDS_H

#include "tq4/types.h"

enum {
  GSD_ERROR_GENERAL = -1,  // a number that is missing or does not fit its output; no memory
  GSD_ERROR_ARGUMENT = -102,
  GSD_ERROR_MODULE = -104,
  GSD_ERROR_MODEL_NAME = -105,
  GSD_ERROR_STATION_TYPE = -106,
  GSD_ERROR_MODULAR_STATION = -107,
  GSD_ERROR_PRM_DATA_LENGTH = -109,
  GSD_ERROR_PRM_DATA = -110,
  GSD_ERROR_BYTE_LIST = -111,
  GSD_ERROR_CONSTANT = -112,
  GSD_ERROR_REFERENCE = -113,
  GSD_ERROR_DEFINITION = -114,
  GSD_ERROR_DEFINITION_TYPE = -116,
  GSD_ERROR_TOO_MANY_DEFINITIONS = -118,
  GSD_ERROR_TOO_MANY_REFERENCES = -121,
  GSD_ERROR_TEXT_LIST = -122,
  GSD_ERROR_TEXT = -123,
  GSD_ERROR_PRESET = -124,
  GSD_ERROR_BITMAP = -125,
  GSD_ERROR_VENDOR_NAME = -126,
  GSD_ERROR_REVISION = -128
};

// Sizes of buffers in bytes; those of texts include the terminator.
enum {
  GSD_PATH_SIZE = 355,
  GSD_LINE_SIZE = 400,
  GSD_VENDOR_NAME_SIZE = 36,
  GSD_MODEL_NAME_SIZE = 71,
  GSD_ORDER_NUMBER_SIZE = 71,
  GSD_INFO_TEXT_SIZE = 257,
  GSD_BITMAP_NAME_SIZE = 36,
  GSD_MODULE_NAME_SIZE = 72,
  GSD_IDENTIFIER_SIZE = 244,
  GSD_USER_PRM_DATA_SIZE = 237,
  GSD_PARAMETER_SIZE = 501,
  GSD_PARAMETER_TEXT_SIZE = 100
};

enum {
  GSD_MAX_LINES = 12000,
  GSD_MAX_DEFINITIONS = 2000,
  GSD_MAX_TEXT_LISTS = 1000,
  GSD_MAX_TEXTS = 220,
  GSD_MAX_REFERENCES = 350,
  GSD_MAX_VALUES = 50
};

// Ext_User_Prm_Data_InfoStruct::type
enum {
  GSD_TYPE_UNSIGNED16 = 1,
  GSD_TYPE_UNSIGNED8 = 2,
  GSD_TYPE_BIT_AREA = 3,
  GSD_TYPE_BIT = 4,
  GSD_TYPE_UNSIGNED32 = 5,
  GSD_TYPE_SIGNED16 = 6,
  GSD_TYPE_SIGNED8 = 7,
  GSD_TYPE_SIGNED32 = 8
};

// Ext_User_Prm_Data_InfoStruct::kind
enum { GSD_KIND_RANGE = 100, GSD_KIND_LIST = 101 };

// One ExtUserPrmData block. The numbers of an Unsigned32 keep all their bits: cast them to uint32_t.
struct Ext_User_Prm_Data_InfoStruct {
  uint16_t reference;
  char name[GSD_PARAMETER_TEXT_SIZE];
  int16_t type;
  uint8_t bitPositions[4];  // [0] the first or only bit, [1] the last bit of a BitArea
  int32_t defaultValue;
  int16_t kind;
  int16_t valueCount;
  int32_t values[GSD_MAX_VALUES];  // minimum and maximum, or the allowed values in file order
  uint16_t textReference;          // number of the list that names the values; 0 for none
  int32_t slotFlag;                // see GSD_ExtUserPrmDataBezeichnungenNachSchluesselwortenDurchsuchen
};

// One Ext_User_Prm_Data_Ref line: which definition stands at which byte.
struct Ext_User_Prm_Data_Ref_Angaben_Struct {
  int32_t offset;
  int32_t reference;
};

// The name of one value.
struct Prm_Text_Text_Angabe_Struct {
  int32_t value;
  char text[GSD_PARAMETER_TEXT_SIZE];
};

// One PrmText block.
struct Prm_Text_Def_Struct {
  uint32_t number;  // 1 to 65535
  int32_t textCount;
  Prm_Text_Text_Angabe_Struct* texts[GSD_MAX_TEXTS];
};

// A loaded file. Only GSD_GSDDateiInVerwaltungsStructEinlesen makes one. Use it through that pointer, never as a copy,
// and leave its lines as they are: the library keeps an index of them behind the record.
struct GSD_DATEI_VERWALTUNG_STRUCT {
  char* path;  // as the host gave it
  uint32_t reserved;
  char* lines[GSD_MAX_LINES];  // tabs are blanks; a line of more than 399 characters takes several entries
  int32_t lineCount;
  int32_t lineCursor;                                              // the entry after the last one that a query has read
  Ext_User_Prm_Data_InfoStruct* definitions[GSD_MAX_DEFINITIONS];  // those that the queries have met so far
  int32_t definitionCount;
  Prm_Text_Def_Struct* textLists[GSD_MAX_TEXT_LISTS];  // likewise
  int32_t textListCount;
};

// A module, or the parameters of the station. The host zeroes it and provides the three buffers.
struct GSD_Liste_Struct {
  char* name;  // GSD_MODULE_NAME_SIZE bytes
  uint16_t identifierCount;
  unsigned char* identifierBytes;  // GSD_IDENTIFIER_SIZE bytes
  uint16_t userParameterLength;
  unsigned char* userParameterBytes;  // GSD_PARAMETER_SIZE bytes
  uint8_t preset;
  int16_t moduleNumber;
  uint16_t referenceCount;
  Ext_User_Prm_Data_Ref_Angaben_Struct* references[GSD_MAX_REFERENCES];
};

// The longest time that the station takes to answer, in bit times, at each baud rate.
struct Max_Tsdr_Fuer_Baudrate_Struct {
  int32_t at9k6;
  int32_t at19k2;
  int32_t at45k45;
  int32_t at93k75;
  int32_t at187k5;
  int32_t at500k;
  int32_t at1M5;
  int32_t at3M;
  int32_t at6M;
  int32_t at12M;
};

#endif
