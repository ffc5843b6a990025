#include "transport/gateway/management/parameter_file.h"

#include <type_traits>

#include "platform/ini_file.h"
#include "support/ip_address.h"
#include "support/text.h"

namespace tq4::management {
namespace {

using Parameters = NETLINK_ALLE_PARAMETER_STRUCT;

constexpr const char* kSection = "SektionNetLink";
constexpr std::size_t kLongestAddressText = 18;
constexpr std::size_t kLongestNumberText = 49;

template <class Visit>
bool everyAddress(Parameters& set, Visit visit) {
  return visit("IPAdresseStr", set.IPAdresseStr) && visit("SubNetMaskStr", set.SubNetMaskStr) &&
         visit("GatewayStr", set.GatewayStr);
}

// With the lowest and the highest value that a file may give.
template <class Visit>
bool everyNumber(Parameters& set, Visit visit) {
  return visit("iMPIAdr", set.iMPIAdr, 0, 126) &&     //
         visit("FDL_Add", set.FDL_Add, 0, 126) &&     //
         visit("Baud_rate", set.Baud_rate, 0, 15) &&  //
         visit("TSL", set.TSL, 37, 16383) &&          //
         visit("MIN_TSDR", set.MIN_TSDR, 1, 1023) &&  //
         visit("MAX_TSDR", set.MAX_TSDR, 1, 1023) &&  //
         visit("TQUI", set.TQUI, 0, 127) &&           //
         visit("TSET", set.TSET, 1, 255) &&           //
         visit("TTR", set.TTR, 255, 16777210) &&      //
         visit("G", set.G, 1, 255) &&                 //
         visit("HSA", set.HSA, 0, 126) &&             //
         visit("max_retry_limit", set.max_retry_limit, 0, 7);
}

// On a copy, since the host's text may lack its terminator.
void normalise(std::span<char> field) {
  std::string text{textIn(field)};
  if (IPAdresseNormieren(text.data())) {
    copyText(field, textIn(text));
  }
}

}  // namespace

bool writeNetLinkParameters(const std::string& file, Parameters& parameters) {
  const auto writeText = [&](const char* key, std::span<const char> field) {
    return platform::writeIniValue(file, kSection, key, std::string{textIn(field)});
  };
  const auto writeNumber = [&](const char* key, auto field, long long /*lowest*/, long long /*highest*/) {
    return platform::writeIniValue(file, kSection, key, std::to_string(field));
  };
  if (!writeText("BezeichnungStr", parameters.BezeichnungStr)) {
    return false;
  }
  normalise(parameters.IPAdresseStr);
  return everyAddress(parameters, writeText) && everyNumber(parameters, writeNumber);
}

bool readNetLinkParameters(const std::string& file, Parameters& parameters) {
  const auto readText = [&](const char* key, std::span<char> field) {
    const std::string text = platform::readIniValue(file, kSection, key).substr(0, kLongestAddressText);
    copyText(field, text);
    return !text.empty();
  };
  const auto readNumber = [&](const char* key, auto& field, long long lowest, long long highest) {
    const std::string text = platform::readIniValue(file, kSection, key).substr(0, kLongestNumberText);
    const std::optional<long long> value = leadingDecimal(text);
    if (!value || *value < lowest || *value > highest) {
      return false;
    }
    field = static_cast<std::remove_reference_t<decltype(field)>>(*value);
    return true;
  };
  const bool addressesRead = everyAddress(parameters, readText);
  normalise(parameters.IPAdresseStr);
  return addressesRead && everyNumber(parameters, readNumber);
}

}  // namespace tq4::management
