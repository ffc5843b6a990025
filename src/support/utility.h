// Pauses, and the date and time of the PC.
#pragma once

#include <cstdint>
#include <string>

namespace tq4 {

void U_MyDelay(std::uint32_t milliseconds);

std::string U_GetAktuellesSystemDatumStr();
std::string U_GetAktuelleSystemZeitStr();

}  // namespace tq4
