// Reads and writes operands with single shots of variable status and control. Each function returns its error word.
// The code of an address is that of the area's bytes, whatever the width of the values.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "s7/operand_engine.h"

namespace tq4 {

using Words = std::span<const std::uint16_t>;
using MutableWords = std::span<std::uint16_t>;

constexpr std::size_t kMostBytesByStatus = 10000;  // in all but the long reads

// Whether the connection's cancel flag stops a DB read that takes more than one request.
enum class Cancel { Obeyed, Ignored };

// A failed read leaves bytes alone, and the words of its earlier requests filled.
ErrorWord readByStatus(TMPI_V2Class& connection, OperandAddress address, MutableBytes values, Cancel cancel);
ErrorWord readByStatus(TMPI_V2Class& connection, OperandAddress address, MutableWords values, Cancel cancel);

// By status and control, or by the operand engine when the host has switched the connection over.
ErrorWord readOnChosenPath(TMPI_V2Class& connection, OperandAddress address, MutableBytes values);
ErrorWord readOnChosenPath(TMPI_V2Class& connection, OperandAddress address, MutableWords values);
ErrorWord writeOnChosenPath(TMPI_V2Class& connection, OperandAddress address, Bytes values);
ErrorWord writeOnChosenPath(TMPI_V2Class& connection, OperandAddress address, Words values);

// The three arrays have the same size.
ErrorWord MPIA_MixLesenDB(TMPI_V2Class& connection, Words dbs, Words addresses, MutableBytes values);
ErrorWord MPIA_MixLesenDB(TMPI_V2Class& connection, Words dbs, Words addresses, MutableWords values);

ErrorWord MPIA_BitSchreiben(TMPI_V2Class& connection, OperandAddress address, std::uint16_t bit, std::uint16_t value);

}  // namespace tq4
