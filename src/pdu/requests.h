// The catalogue of requests: constant PDUs, and the functions that patch a call's fields into a copy.
// FF FF in bytes 3-4 stands for the PDU reference, which the dialogue enters.
#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "support/bytes.h"
#include "support/hex_literal.h"

namespace tq4::pdu {

using BlockId = std::span<const std::uint8_t, 7>;      // two ASCII characters for the type, five digits for the number
using Password = std::span<const std::uint8_t, 8>;     // encoded
using DateAndTime = std::span<const std::uint8_t, 8>;  // BCD

// PI service "P_PROGRAM"
inline constexpr auto Neustart =
    hex("32 01 00 FF FF 00 00 14 00 00 28 00 00 00 00 00 00 FD 00 00 09 50 5F 50 52 4F "
        "47 52 41 4D");
inline constexpr auto Wiederanlauf =
    hex("32 01 00 FF FF 00 00 14 00 00 2A 00 00 00 00 00 00 FD 00 00 09 50 5F 50 52 4F "
        "47 52 41 4D");
inline constexpr auto Stop = hex("32 01 00 FF FF 00 00 10 00 00 29 00 00 00 00 00 09 50 5F 50 52 4F 47 52 41 4D");
// PI service "_GARB"
inline constexpr auto AGKomprimieren =
    hex("32 01 00 FF FF 00 00 10 00 00 28 00 00 00 00 00 00 FD 00 00 05 5F 47 41 52 42");
// PI service "_MODU" with the argument "EP"
inline constexpr auto RamNachRomUebertragen =
    hex("32 01 00 FF FF 00 00 12 00 00 28 00 00 00 00 00 00 FD 00 02 45 50 05 5F 4D 4F "
        "44 55");
inline constexpr auto AGUrloeschen =
    hex("32 07 00 FF FF 00 00 0C 00 1C 00 01 12 08 12 41 0C 00 00 00 00 00 FF 09 00 18 "
        "00 14 00 00 00 00 00 00 00 01 00 00 00 00 00 01 00 01 00 01 00 01 00 00");
inline constexpr auto AnzahlBausteineImAGAbfragen =
    hex("32 07 00 FF FF 00 00 08 00 04 00 01 12 04 11 43 01 00 0A 00 00 00");
inline constexpr auto UhrzeitAuslesen = hex("32 07 00 FF FF 00 00 08 00 04 00 01 12 04 11 47 01 00 0A 00 00 00");
inline constexpr auto AuftragAnkuendigen =
    hex("32 07 00 FF FF 00 00 0C 00 20 00 01 12 08 12 41 10 00 00 00 00 00 FF 09 00 1C "
        "00 14 00 04 00 00 00 00 00 01 00 00 00 00 00 01 00 01 00 01 00 01 00 00 00 00 "
        "00 00");

constexpr std::size_t kPasswordOffset = 22;

// The file system of the CPU from which a block is deleted.
enum class FileSystem : std::uint8_t { Active = 'A', Both = 'B' };

std::array<std::uint8_t, 18> PDUFestlegen(std::uint8_t parallelJobsOfPlc, std::uint16_t pduSize);
std::array<std::uint8_t, 26> InfoUeberAGAbfragen(std::uint16_t id, std::uint16_t index);
std::array<std::uint8_t, 26> InfoFortsetzen(std::uint16_t followUpWord);
std::array<std::uint8_t, 24> BausteineEinesTypsImAGAbfragen(std::uint16_t blockType);
std::array<std::uint8_t, 26> BausteinlisteFortsetzen(std::uint16_t followUpWord);
std::array<std::uint8_t, 30> BausteinDatenImAGAbfragen(BlockId block);
std::array<std::uint8_t, 36> BausteinImAGLoeschen(BlockId block, FileSystem fileSystem);
std::array<std::uint8_t, 52> UStackDatenAbrufen(std::uint8_t selector);
std::array<std::uint8_t, 52> BStackDatenAbrufen();
std::array<std::uint8_t, 52> LStackDatenAbrufen(std::uint8_t first, std::uint8_t second);
std::array<std::uint8_t, 30> PasswortUebergeben(Password password);
std::array<std::uint8_t, 32> UhrzeitUebergeben(DateAndTime clock);
std::array<std::uint8_t, 54> AuftragBeenden1(std::uint16_t job);
std::array<std::uint8_t, 52> AuftragBeenden2(std::uint16_t job);
std::array<std::uint8_t, 54> StatusVariableFolgeauftrag();

}  // namespace tq4::pdu
