#include "pdu/date_time.h"

#include "support/calendar.h"
#include "support/utility.h"

namespace tq4::pdu {
namespace {

constexpr unsigned kDaysFrom1984To1990 = 2192;

TimeStamp toWire(std::uint32_t time, std::uint16_t day) {
  TimeStamp stamp{};
  ByteWriter{stamp}.u32(time).u16(day + kDaysFrom1984To1990);
  return stamp;
}

std::uint32_t timeOf(const TimeStamp& stamp) { return ByteReader{stamp}.u32At(0); }

std::uint16_t dayOf(const TimeStamp& stamp) {
  return static_cast<std::uint16_t>(ByteReader{stamp}.u16At(4) - kDaysFrom1984To1990);
}

std::string bcdDigits(std::uint8_t byte) {
  constexpr std::string_view kDigits = "0123456789abcdef";
  return {kDigits[byte >> 4U], kDigits[byte & 0x0FU]};
}

}  // namespace

std::optional<std::uint16_t> S7_TagesnummerErmitteln(int day, int month, int year) {
  constexpr int kLastYear = 22000;

  if (day > 31 || month > 12 || year > kLastYear) {
    return std::nullopt;
  }
  return Datum_TagesnummerBerechnen(day, month, year);
}

TimeStampsStruct S7_ZeitJetzt() {
  const TimeOfDay time = U_GetAktuelleSystemZeit();
  const Date date = U_GetAktuellesSystemDatum();
  const auto milliseconds =
      static_cast<TQ4_ULONG>(((time.hours * 60 + time.minutes) * 60 + time.seconds) * 1000 + time.hundredths * 10);
  const std::uint16_t day = S7_TagesnummerErmitteln(date.day, date.month, date.year).value_or(0);
  return {milliseconds, day, milliseconds, day};
}

TimeStamps S7_ZeitstempelAufteilen(const TimeStampsStruct& stamps) {
  return {toWire(stamps.firstTime, stamps.firstDay), toWire(stamps.secondTime, stamps.secondDay)};
}

TimeStampsStruct readTimeStamps(const TimeStamps& stamps) {
  return {timeOf(stamps.first), dayOf(stamps.first), timeOf(stamps.second), dayOf(stamps.second)};
}

std::optional<std::string> S7_GetDateAndTimeString(DateAndTime time) {
  ByteReader in{time};
  const std::uint8_t year = in.u8();
  const std::uint8_t month = in.u8();
  const std::uint8_t day = in.u8();
  const std::uint8_t hour = in.u8();
  const std::uint8_t minute = in.u8();
  const std::uint8_t second = in.u8();
  const std::uint16_t millisecondsAndWeekday = in.u16();
  if (year > 0x99 || month == 0 || month > 0x12 || day == 0 || day > 0x31 || hour > 0x23 || minute > 0x59 ||
      second > 0x59 || millisecondsAndWeekday >> 4U > 0x999) {
    return std::nullopt;
  }
  return bcdDigits(centuryOf(year)) + bcdDigits(year) + '-' + bcdDigits(month) + '-' + bcdDigits(day) + '-' +
         bcdDigits(hour) + ':' + bcdDigits(minute) + ':' + bcdDigits(second) + '.' +
         bcdDigits(highByte(millisecondsAndWeekday)) + bcdDigits(lowByte(millisecondsAndWeekday)).front();
}

}  // namespace tq4::pdu
