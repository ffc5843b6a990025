// Pauses, the date and time of the PC, and its files.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace tq4 {

void U_MyDelay(std::uint32_t milliseconds);

struct Date {
  int day;
  int month;
  int year;
};

struct TimeOfDay {
  int hours;
  int minutes;
  int seconds;
  int hundredths;
};

Date U_GetAktuellesSystemDatum();
TimeOfDay U_GetAktuelleSystemZeit();

std::string U_GetAktuellesSystemDatumStr();
std::string U_GetAktuelleSystemZeitStr();

// A folder is no file.
bool U_DateiVorhanden(std::string_view fileName);
// 0 when it cannot be found out.
std::uint64_t U_GetFileSizeBytes(std::string_view fileName);

}  // namespace tq4
