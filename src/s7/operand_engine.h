// Reads and writes operands with the read-variable and write-variable services. Each function returns its error word.
#pragma once

#include <cstdint>
#include <optional>
#include <span>

#include "core/connection.h"
#include "tq4/operand.h"

namespace tq4 {

// The bytes that the addresses of one area can name.
constexpr std::size_t kAreaSize = 65536;

// Mixed lists. The width of a timer or counter becomes 2. After error 708 the values of all other operands are filled.

using Operands = std::span<OperandenEintrag>;

ErrorWord Operanden_MixLesen_V2(TMPI_V2Class& connection, Operands operands, std::optional<pdu::Item>& rejected);
ErrorWord Operanden_MixLesen_MPI6(TMPI_V2Class& connection, Operands operands);
ErrorWord Operanden_MixLesen_Pano(TMPI_V2Class& connection, Operands operands);

ErrorWord Operanden_MixSchreiben(TMPI_V2Class& connection, Operands operands);
ErrorWord Operanden_MixSchreiben_Pano(TMPI_V2Class& connection, Operands operands);

// Single bits and runs

struct OperandAddress {
  std::uint16_t code;
  std::uint16_t start;   // a byte address, or the number of a timer or counter
  std::uint16_t db = 0;  // counts only in a data block

  [[nodiscard]] constexpr bool lacksDb() const { return code == TQ4_DATA_BLOCK && db == 0; }
};

// A, Q: outputs; E, I: inputs; M: flags; D: data block; T: timers; C, Z: counters. In either case.
std::optional<std::uint16_t> Operanden_KennungAusBuchstabe_MPI6(char letter);

ErrorWord Operanden_BitSchreiben(TMPI_V2Class& connection, OperandAddress address, std::uint8_t bit,
                                 std::uint8_t value);

// A failed read leaves the values alone. Timers and counters go by the word functions only.
ErrorWord Operanden_BytesLesen_MPI6(TMPI_V2Class& connection, OperandAddress address, MutableBytes values);
ErrorWord Operanden_WorteLesen_MPI6(TMPI_V2Class& connection, OperandAddress address, std::span<std::uint16_t> values);
ErrorWord Operanden_DoppelworteLesen_MPI6(TMPI_V2Class& connection, OperandAddress address,
                                          std::span<std::uint32_t> values);
ErrorWord Operanden_BytesSchreiben_MPI6(TMPI_V2Class& connection, OperandAddress address, Bytes values);
ErrorWord Operanden_WorteSchreiben_MPI6(TMPI_V2Class& connection, OperandAddress address,
                                        std::span<const std::uint16_t> values);
ErrorWord Operanden_DoppelworteSchreiben_MPI6(TMPI_V2Class& connection, OperandAddress address,
                                              std::span<const std::uint32_t> values);

// A byte read in PDUs of 26 to 1020 bytes. With error 708 it delivers what the PLC did give, and zeros for the rest.
ErrorWord readAvailableBytes(TMPI_V2Class& connection, OperandAddress address, MutableBytes values,
                             std::size_t pduSize);

}  // namespace tq4
