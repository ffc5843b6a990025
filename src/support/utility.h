// Pauses, and the date and time of the PC.
#pragma once

#include <cstdint>
#include <string>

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

}  // namespace tq4
