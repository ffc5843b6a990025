#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "support/ip_address.h"

// Normalising stays inside the caller's buffer and never turns one address into another.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::vector<char> text(size + 1);
  std::copy_n(data, size, text.begin());
  const auto address = tq4::parseIpAddress(text.data());
  tq4::IPAdresseNormieren(text.data());
  if (address && tq4::toText(*address) != text.data()) {
    std::abort();
  }
  return 0;
}
