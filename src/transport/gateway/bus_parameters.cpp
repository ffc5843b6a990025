#include "transport/gateway/bus_parameters.h"

#include <limits>
#include <type_traits>

#include "core/settings.h"
#include "platform/ini_file.h"
#include "support/text.h"

namespace tq4 {
namespace {

// TSlot, Max_Tsdr, Min_Tsdr, TSet, Tqui, Gap, RetryLimit, Ttr, Busprofil, Baudrate
constexpr NETLINKPRO_BUS_PARAM_STRUCT kStandards[]{
    {100, 60, 11, 1, 0, 10, 1, 25659, kDpProfile, 0},       // 9.6 kbit/s
    {100, 60, 11, 1, 0, 10, 1, 25659, kDpProfile, 1},       // 19.2 kbit/s
    {640, 400, 12, 95, 0, 10, 1, 65535, kDpProfile, 5},     // 45.45 kbit/s
    {100, 60, 11, 1, 0, 10, 1, 25665, kDpProfile, 6},       // 93.75 kbit/s
    {100, 60, 11, 1, 0, 10, 1, 25673, kDpProfile, 2},       // 187.5 kbit/s
    {200, 100, 11, 1, 0, 10, 1, 26761, kDpProfile, 3},      // 500 kbit/s
    {300, 150, 11, 1, 0, 10, 1, 27955, kDpProfile, 4},      // 1.5 Mbit/s
    {400, 250, 11, 4, 3, 10, 2, 31305, kDpProfile, 9},      // 3 Mbit/s
    {600, 450, 11, 8, 6, 10, 3, 36373, kDpProfile, 10},     // 6 Mbit/s
    {1000, 800, 11, 16, 9, 10, 4, 44887, kDpProfile, 11},   // 12 Mbit/s
    {100, 400, 20, 12, 0, 10, 1, 34304, kMpiProfile, 1},    // 19.2 kbit/s
    {415, 400, 20, 12, 0, 5, 2, 34304, kMpiProfile, 2},     // 187.5 kbit/s
    {420, 400, 20, 12, 0, 5, 2, 34304, kMpiProfile, 4},     // 1.5 Mbit/s
    {400, 400, 20, 12, 3, 10, 2, 34304, kMpiProfile, 9},    // 3 Mbit/s
    {600, 400, 20, 12, 6, 10, 3, 34304, kMpiProfile, 10},   // 6 Mbit/s
    {1000, 400, 20, 12, 9, 10, 4, 34304, kMpiProfile, 11},  // 12 Mbit/s
};

// The values that a key may have in a file.
struct Range {
  long long lowest = 1;
  long long highest = std::numeric_limits<long long>::max();
};

template <class Parameters, class Visit>
void forEachKey(Parameters& parameters, Visit visit) {
  visit("NetLinkPro_TSlot", parameters.TSlot, Range{});
  visit("NetLinkPro_Max_Tsdr", parameters.Max_Tsdr, Range{});
  visit("NetLinkPro_Min_Tsdr", parameters.Min_Tsdr, Range{});
  visit("NetLinkPro_TSet", parameters.TSet, Range{});
  visit("NetLinkPro_Tqui", parameters.Tqui, Range{});
  visit("NetLinkPro_Gap", parameters.Gap, Range{});
  visit("NetLinkPro_RetryLimit", parameters.RetryLimit, Range{});
  visit("NetLinkPro_Ttr", parameters.Ttr, Range{});
  visit("NetLinkPro_Busprofil", parameters.Busprofil, Range{kMpiProfile, kDpProfile});
  visit("NetLinkPro_Baudrate", parameters.Baudrate, Range{.lowest = 0});
}

}  // namespace

std::optional<NETLINKPRO_BUS_PARAM_STRUCT> standardBusParameters(std::uint8_t profile, std::uint8_t baudRate) {
  for (const NETLINKPRO_BUS_PARAM_STRUCT& standard : kStandards) {
    if (standard.Busprofil == profile && standard.Baudrate == baudRate) {
      return standard;
    }
  }
  return std::nullopt;
}

NETLINKPRO_BUS_PARAM_STRUCT readBusParameters(const std::string& file, const std::string& section) {
  NETLINKPRO_BUS_PARAM_STRUCT parameters = kDefaultBusParameters;
  forEachKey(parameters, [&](const char* key, auto& field, Range range) {
    const std::string text = platform::readIniValue(file, section, key);
    const long long value = leadingDecimal(text).value_or(0);
    if (!text.empty() && value >= range.lowest && value <= range.highest) {
      field = static_cast<std::remove_reference_t<decltype(field)>>(value);
    }
  });
  return parameters;
}

bool writeBusParameters(const NETLINKPRO_BUS_PARAM_STRUCT& parameters, const std::string& file,
                        const std::string& section) {
  bool written = true;
  forEachKey(parameters, [&](const char* key, auto field, Range /*range*/) {
    written = written && platform::writeIniValue(file, section, key, std::to_string(field));
  });
  return written;
}

}  // namespace tq4
