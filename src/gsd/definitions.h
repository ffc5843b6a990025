// The blocks that describe a user parameter: ExtUserPrmData and PrmText.
#pragma once

#include <cstdint>
#include <span>

#include "gsd/reader.h"

namespace tq4::gsd {

// Fills the definition from the block that its reference names; on failure it stays as it was.
bool GSD_ExtUserPrmDataBlockLesen(Reader& reader, Ext_User_Prm_Data_InfoStruct& definition);

// Adds the text list to the file's, unless it is there already. One that cannot be read in full is not added.
bool GSD_PrmTextBlockLesen(LoadedFile& file, std::uint16_t number);

// The bytes that a parameter takes; 0 for a type that is not known.
std::size_t sizeOf(const Ext_User_Prm_Data_InfoStruct& definition);

// Writes the default into the sizeOf(definition) bytes of the parameter.
void GSD_ParameterwertEintragen(const Ext_User_Prm_Data_InfoStruct& definition, std::span<std::uint8_t> bytes);

}  // namespace tq4::gsd
