// The CPU's two forms of time: the time stamp of a block, and DATE_AND_TIME.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "pdu/requests.h"
#include "tq4/mpi_v2/conversions.h"

namespace tq4::pdu {

// On the wire: milliseconds since midnight (4 bytes), days since 1 January 1984 (2 bytes).
using TimeStamp = std::array<std::uint8_t, 6>;

struct TimeStamps {
  TimeStamp first;
  TimeStamp second;
};

// Days since 1 January 1990; none for a day, month or year that is too large.
std::optional<std::uint16_t> S7_TagesnummerErmitteln(int day, int month, int year);

// The PC's local time in both stamps.
TimeStampsStruct S7_ZeitJetzt();

TimeStamps S7_ZeitstempelAufteilen(const TimeStampsStruct& stamps);
TimeStampsStruct readTimeStamps(const TimeStamps& stamps);

// The BCD century that goes with a BCD year: the CPU's calendar runs from 1990 to 2089.
constexpr std::uint8_t centuryOf(std::uint8_t year) { return year >= 0x90 ? 0x19 : 0x20; }

// "1998-03-15-12:30:45.123"; none when a field is out of range.
std::optional<std::string> S7_GetDateAndTimeString(DateAndTime time);

}  // namespace tq4::pdu
