#include "core/error_texts.h"

#include <algorithm>
#include <optional>
#include <span>

#include "support/language.h"
#include "support/text.h"

namespace tq4 {
namespace {

struct TextNumber {
  ErrorWord code;
  std::uint32_t number;
};

constexpr TextNumber kLibraryTexts[] = {
    {504, 1899},    {505, 1907},    {508, 1912},    {509, 1913},    {510, 1914},    {511, 1916},    {512, 1938},
    {513, 1939},    {517, 1915},    {518, 1919},    {519, 1922},    {520, 1933},    {521, 1925},    {522, 1929},
    {523, 1934},    {524, 1935},    {525, 1936},    {0x4116, 1896}, {0x4235, 1917}, {0x4265, 1918}, {0x4D06, 1920},
    {0x8104, 1932}, {0x8301, 1928}, {0x8304, 1905}, {0x8402, 1898}, {0xD00B, 1923}, {0xD011, 1910}, {0xD032, 1895},
    {0xD063, 1908}, {0xD064, 1894}, {0xD081, 1906}, {0xD0A1, 1897}, {0xD0A5, 1909}, {0xD0AA, 1931}, {0xD0C5, 1921},
    {0xD202, 1902}, {0xD209, 1900}, {0xD20C, 1930}, {0xD20D, 1903}, {0xD210, 1901}, {0xD215, 1937}, {0xD21A, 1927},
    {0xD230, 1911}, {0xD240, 1924}, {0xD241, 1904}, {0xD280, 1926}, {0xD2A2, 3075}, {0xD401, 1893}, {0xD602, 3076},
    {0xD805, 3077},
};

constexpr TextNumber kApplicationTexts[] = {
    {544, 3665}, {591, 3653}, {599, 3663}, {606, 3655}, {607, 3656}, {608, 3657}, {609, 3658}, {610, 3659},
    {611, 3660}, {612, 3661}, {613, 3654}, {614, 3652}, {615, 3662}, {616, 3664}, {617, 3666},
};

std::optional<std::uint32_t> numberOf(ErrorWord code, std::span<const TextNumber> table) {
  const auto entry = std::find_if(table.begin(), table.end(), [code](const TextNumber& e) { return e.code == code; });
  return entry == table.end() ? std::nullopt : std::optional{entry->number};
}

}  // namespace

std::string Text_DLLFehlerSprachabhaengig(ErrorWord code) {
  if (const auto number = numberOf(code, kLibraryTexts)) {
    return std::string{SPR_StrMPI(*number)};
  }
  if (const auto number = numberOf(code, kApplicationTexts)) {
    return std::string{SPR_StrS7App(*number)};
  }
  return "Unknown Errorcode: 0x" + hexText(code, 4);
}

}  // namespace tq4
