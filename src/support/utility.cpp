#include "support/utility.h"

#include "platform/clock.h"
#include "platform/files.h"
#include "support/text.h"

namespace tq4 {
namespace {

std::string twoDigits(int value) { return decimalText(static_cast<std::uint32_t>(value), 2); }

}  // namespace

void U_MyDelay(std::uint32_t milliseconds) { platform::clock().sleep(std::chrono::milliseconds{milliseconds}); }

Date U_GetAktuellesSystemDatum() {
  const platform::LocalTime now = platform::localTime();
  return {now.day, now.month, now.year};
}

TimeOfDay U_GetAktuelleSystemZeit() {
  const platform::LocalTime now = platform::localTime();
  return {now.hour, now.minute, now.second, now.millisecond / 10};
}

std::string U_GetAktuellesSystemDatumStr() {
  const platform::LocalTime now = platform::localTime();
  return twoDigits(now.day) + "." + twoDigits(now.month) + "." + std::to_string(now.year);
}

std::string U_GetAktuelleSystemZeitStr() {
  const platform::LocalTime now = platform::localTime();
  return twoDigits(now.hour) + ":" + twoDigits(now.minute) + ":" + twoDigits(now.second);
}

bool U_DateiVorhanden(std::string_view fileName) {
  std::error_code failure;
  return std::filesystem::is_regular_file(platform::hostPath(fileName), failure);
}

std::uint64_t U_GetFileSizeBytes(std::string_view fileName) {
  std::error_code failure;
  const std::uint64_t size = std::filesystem::file_size(platform::hostPath(fileName), failure);
  return failure ? 0 : size;
}

}  // namespace tq4
