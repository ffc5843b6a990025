// What the PC adapter and the gateways have in common, because each of them is a station on an MPI or PROFIBUS line.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "core/connection.h"
#include "support/hex_literal.h"

namespace tq4::mpi {

// The first byte of a telegram between two stations. That of the first two is followed by a number and a PDU.
constexpr std::uint8_t kData = 0xF1;
constexpr std::uint8_t kContinuedData = 0xF0;
constexpr std::uint8_t kAcknowledge = 0xB0;
constexpr std::uint8_t kConnectConfirm = 0x05;
constexpr std::uint8_t kDisconnect = 0x80;  // also a refusal
constexpr std::uint8_t kDisconnected = 0xC0;

// Commands to the adapter or gateway itself
inline constexpr auto kListStations = hex("01 07 02");
inline constexpr auto kLeaveBus = hex("01 04 02");
inline constexpr auto kNameDirectCpu = hex("01 08 02");

// Where the answer to the last of them holds the CPU's address.
constexpr std::size_t kDirectCpu = 5;

// What the setup offers a CPU on the bus.
constexpr std::uint8_t kParallelJobs = 2;

// A device that cannot join the bus says why in its answer to the introduction, as text: "E=0314".
struct Complaint {
  std::string_view number;
  ErrorWord word;
};

constexpr ErrorWord kBusDisturbed = 591;

// 0 for an answer without a complaint. `further` names those that only this kind of device makes.
ErrorWord verdictOnIntroduction(Bytes answer, std::span<const Complaint> further = {});

struct ConnectSteps {
  Services::Entry<CpuLocation, ErrorWord&> request;
  Services::Entry<> confirm;
  Services::Entry<ErrorWord&> setUp;
  void (*leaveBus)(TMPI_V2Class&);
};

// Request, confirm and setup. When the CPU does not confirm, the device leaves the bus and all is tried once more.
int connect(TMPI_V2Class& connection, CpuLocation location, const ConnectSteps& steps, ErrorWord& error);

}  // namespace tq4::mpi
