#include "core/instances.h"

#include <algorithm>
#include <array>
#include <bitset>
#include <climits>
#include <utility>

namespace tq4 {
namespace {

constexpr std::size_t kMaxInstances = 100;
constexpr std::uint8_t kFirstConnectionReference = 5;
constexpr std::uint8_t kLastConnectionReference = 239;

// Plain pointers: the table has no destructor, so that only the library's shut-down decides when connections end.
std::array<TMPI_V2Class*, kMaxInstances> InstanzTabelle{};
int NaechsteInstanzID = 0;

auto InstanzIndexSuchen(int id) {
  return std::find_if(InstanzTabelle.begin(), InstanzTabelle.end(),
                      [id](const TMPI_V2Class* slot) { return slot != nullptr && slot->InstanzID == id; });
}

}  // namespace

TMPI_V2Class* createInstance(std::uint16_t kind, const Services& services) {
  const auto slot = std::find(InstanzTabelle.begin(), InstanzTabelle.end(), nullptr);
  if (slot == InstanzTabelle.end() || NaechsteInstanzID == INT_MAX) {
    return nullptr;
  }
  *slot = new TMPI_V2Class{NaechsteInstanzID, kind, services};
  ++NaechsteInstanzID;
  return *slot;
}

TMPI_V2Class* findInstance(int id) {
  const auto slot = InstanzIndexSuchen(id);
  return slot != InstanzTabelle.end() ? *slot : nullptr;
}

bool deleteInstance(int id) {
  const auto slot = InstanzIndexSuchen(id);
  if (slot == InstanzTabelle.end()) {
    return false;
  }
  delete std::exchange(*slot, nullptr);
  return true;
}

void deleteAllInstances() {
  for (TMPI_V2Class*& slot : InstanzTabelle) {
    delete std::exchange(slot, nullptr);
  }
}

std::vector<TMPI_V2Class*> liveInstances() {
  std::vector<TMPI_V2Class*> live{InstanzTabelle.begin(), InstanzTabelle.end()};
  std::erase(live, nullptr);
  return live;
}

std::optional<std::uint8_t> InstanzVerbindungsreferenzVergeben(int id) {
  std::bitset<UINT8_MAX + 1> taken;
  for (const TMPI_V2Class* other : InstanzTabelle) {
    if (other != nullptr && other->InstanzID != id) {
      taken.set(other->Verbindungsreferenz);
    }
  }
  for (std::uint8_t reference = kFirstConnectionReference; reference <= kLastConnectionReference; ++reference) {
    if (!taken[reference]) {
      return reference;
    }
  }
  return std::nullopt;
}

}  // namespace tq4
