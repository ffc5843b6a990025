// Process images as ANY pointers to runs of bytes, moved by the read-variable and write-variable services.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "core/connection.h"

namespace tq4 {

// The runs that cover the used bytes of a mask, each short enough for one request.
std::vector<pdu::Item> runsToRead(pdu::Area area, Bytes mask, std::size_t pduSize);
std::vector<pdu::Item> runsToWrite(pdu::Area area, Bytes mask, std::size_t pduSize);

// False as well when one of the pointers is not to a run of bytes, or the PDU size leaves no room for data.
bool fetchImage(TMPI_V2Class& connection, Bytes pointers, MutableBytes image, std::size_t pduSize);
bool storeImage(TMPI_V2Class& connection, Bytes pointers, Bytes image, std::size_t pduSize);

}  // namespace tq4
