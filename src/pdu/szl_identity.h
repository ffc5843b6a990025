// The lists in which a CPU says what it is and what it can do.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "pdu/szl.h"

namespace tq4::pdu {

constexpr SzlName kSzlIds{0x0000, 0};
constexpr SzlName kSzlModules{0x0011, 0};
constexpr SzlName kSzlLeds{0x0019, 0};
constexpr SzlName kSzlComponents{0x001C, 0};
constexpr SzlName kSzlTestFunctions{0x0132, 2};
constexpr SzlName kSzlProtection{0x0132, 4};

std::optional<std::vector<std::uint16_t>> S7_Auswerten_SZL_0000_0000(Bytes list);

struct Led {
  std::uint8_t on = 0;
  std::uint8_t flashing = 0;
};

struct FaultLeds {
  Led group;
  Led bus1;
  Led bus2;
};

// When it fails, `leds` holds what the list had said until then.
bool S7_Auswerten_SZL_0019_0000(Bytes list, FaultLeds& leds);

constexpr std::size_t kLongestComponentText = 499;

struct ComponentTexts {
  std::string station;
  std::string module;
  std::string plant;
  std::string location;
  std::string serialNumber;
  std::string memoryCardSerialNumber;
};

// When it fails, `texts` holds what the list had said until then.
bool S7_Auswerten_SZL_001C_0000(Bytes list, ComponentTexts& texts);

constexpr std::size_t kOrderNumberLength = 20;

struct Module {
  std::string orderNumber;
  std::uint16_t type;
  std::array<std::uint8_t, 4> version;  // two words of a module; 'V' and three numbers of a firmware
};

struct Modules {
  std::optional<Module> cpu;
  std::optional<Module> firmware;
};

std::optional<Modules> S7_Auswerten_SZL_0011_0000(Bytes answer);
// The firmware alone: list 0x0011 with index 7.
std::optional<Module> S7_Auswerten_SZL_0711_0000(Bytes answer);
// The CPU alone.
std::optional<Module> S7_Auswerten_SZL_0111_0000(Bytes answer);

// The counts of connections, in the order in which the export hands them out.
using ConnectionCounts = std::array<std::uint8_t, 11>;
std::optional<ConnectionCounts> S7_Auswerten_SZL_0132_0001(Bytes answer);

// Whether process mode is configured.
std::optional<bool> S7_Auswerten_SZL_0132_0002(Bytes answer);

enum class ModeSwitch : std::uint16_t { AtRun = 1, AtRunP = 2, AtStop = 3 };

struct Protection {
  std::uint16_t switchLevel;
  std::uint16_t configuredLevel;
  std::uint16_t validLevel;
  ModeSwitch modeSwitch;
};

std::optional<Protection> S7_Auswerten_SZL_0132_0004(Bytes answer);
// Empty for an unknown position.
std::string_view textOf(ModeSwitch position);

// One capability bit of the test functions.
std::optional<bool> S7_Auswerten_SZL_0131_0002(Bytes answer);

}  // namespace tq4::pdu
