// The telegrams that the adapter and the PC exchange beside S7 PDUs, and the head in front of a PDU.
#pragma once

#include <array>
#include <cstdint>

#include "core/connection.h"
#include "transport/dialog/mpi.h"

namespace tq4::serial {

// The head of every telegram of an MPI connection: 00 0C, the address pair, a command and its number.
constexpr std::size_t kAddressPair = 2;
constexpr std::size_t kCommand = 4;
constexpr std::size_t kNumber = 5;
// In an acknowledge: the low byte of the sequence number that it acknowledges.
constexpr std::size_t kAcknowledged = 6;

std::array<std::uint8_t, 23> busParameters(const TMPI_V2Class& connection);

std::array<std::uint8_t, 20> connectRequest(const TMPI_V2Class& connection, CpuLocation location);
std::array<std::uint8_t, 5> shortCommand(const TMPI_V2Class& connection, std::uint8_t command);
// Confirms a new connection, and later on fetches the next part of a PDU.
std::array<std::uint8_t, 6> goAhead(const TMPI_V2Class& connection);
std::array<std::uint8_t, 7> finalAcknowledge(const TMPI_V2Class& connection, std::uint8_t number);
std::array<std::uint8_t, pdu::kAdapterHeadSize> RS232_TelegrammKopfFuellen(const TMPI_V2Class& connection);

bool isAddressedTo(const TMPI_V2Class& connection, Bytes telegram);
inline std::uint8_t commandOf(Bytes telegram) { return ByteReader{telegram}.u8At(kCommand); }

}  // namespace tq4::serial
