#include "core/routing.h"

#include <string>

#include "platform/ini_file.h"
#include "support/ip_address.h"
#include "support/text.h"

namespace tq4 {
namespace {

constexpr const char* kDefaultSection = "MPI_ROUTING_SEKTION";
constexpr const char* kSlotKey = "MPI_Routing_ZielBaugruppeSlotNr";
constexpr const char* kRackKey = "MPI_Routing_ZielBaugruppeRackNr";
constexpr const char* kStationKey = "MPI_Routing_ZielBaugruppeMPI_DP_Adresse";
constexpr const char* kIpAddressKey = "MPI_Routing_ZielBaugruppeIPAdresseStr";
constexpr const char* kSubnetHighKey = "MPI_Routing_ZielNetzSubnetzIDHigh";
constexpr const char* kSubnetLowKey = "MPI_Routing_ZielNetzSubnetzIDLow";
constexpr const char* kIsMpiDpKey = "MPI_Routing_ZielNetzIstMPI_DP";
constexpr const char* kUseRoutingKey = "MPI_Routing_RoutingVerwenden";

constexpr long kHighestStoredSlot = 32;
constexpr long kHighestSubnetWord = 0xFFFF;
constexpr std::size_t kIpFieldSize = sizeof(MPI_DLL_ROUTING_STRUCT::ZielBaugruppeIPAdresseStr);

// One section of an INI file. After the first key that is missing or cannot be written, it touches no other.
class Section {
 public:
  Section(std::string_view file, std::string_view name) : file_{file}, name_{name.empty() ? kDefaultSection : name} {}

  [[nodiscard]] bool ok() const { return ok_; }

  void write(const char* key, std::string_view text) {
    ok_ = ok_ && platform::writeIniValue(file_, name_, key, std::string{text});
  }
  void write(const char* key, unsigned number) { write(key, std::to_string(number)); }

  [[nodiscard]] std::string text(const char* key) const { return ok_ ? platform::readIniValue(file_, name_, key) : ""; }

  // A value outside 0..highest gives the fallback, but is no failure.
  template <typename Number>
  Number number(const char* key, long highest, Number fallback) {
    const long long value = present(key);
    return ok_ && value >= 0 && value <= highest ? static_cast<Number>(value) : fallback;
  }

  // A rack that the connect request cannot carry fails the section, as a missing key does.
  std::uint8_t rack(const char* key, std::uint8_t fallback) {
    const long long value = present(key);
    ok_ = ok_ && value <= kHighestRack;
    return ok_ && value >= 0 ? static_cast<std::uint8_t>(value) : fallback;
  }

 private:
  long long present(const char* key) {
    const std::string digits = text(key);
    ok_ = !digits.empty();
    return leadingDecimal(digits).value_or(0);
  }

  std::string file_;
  std::string name_;
  bool ok_ = true;
};

bool fitsTheRecord(std::string_view ipText) { return ipText.size() < kIpFieldSize; }

}  // namespace

RoutedStation stationOf(const MPI_DLL_ROUTING_STRUCT& target, const Ipv4Address& noHost) {
  if (target.ZielNetzIstMPI_DP != 0) {
    return {{target.ZielBaugruppeMPI_DP_Adresse}, 1};
  }
  return {parseHostAddress(textIn(target.ZielBaugruppeIPAdresseStr)).value_or(noHost), noHost.size()};
}

void writeSubnetId(const MPI_DLL_ROUTING_STRUCT& target, ByteWriter& request) {
  request.u16(target.ZielNetzSubnetzIDHigh).u16(0).u16(target.ZielNetzSubnetzIDLow);
}

bool Routing_StructKopieren(MPI_DLL_ROUTING_STRUCT& destination, MPI_DLL_ROUTING_STRUCT source) {
  const std::string_view ipText = textIn(source.ZielBaugruppeIPAdresseStr);
  if (!fitsTheRecord(ipText)) {
    return false;
  }
  destination.ZielBaugruppeSlotNr = source.ZielBaugruppeSlotNr;
  destination.ZielBaugruppeRackNr = source.ZielBaugruppeRackNr;
  destination.ZielBaugruppeMPI_DP_Adresse = source.ZielBaugruppeMPI_DP_Adresse;
  copyText(destination.ZielBaugruppeIPAdresseStr, ipText);
  destination.ZielNetzSubnetzIDHigh = source.ZielNetzSubnetzIDHigh;
  destination.ZielNetzSubnetzIDLow = source.ZielNetzSubnetzIDLow;
  destination.ZielNetzIstMPI_DP = source.ZielNetzIstMPI_DP;
  return true;
}

void Routing_StructReset(MPI_DLL_ROUTING_STRUCT& record) { Routing_StructKopieren(record, kNoRouting); }

bool Routing_StructInDateiSchreiben(const MPI_DLL_ROUTING_STRUCT& record, std::uint8_t useRouting,
                                    std::string_view file, std::string_view sectionName) {
  const std::string_view ipText = textIn(record.ZielBaugruppeIPAdresseStr);
  if (!fitsTheRecord(ipText)) {
    return false;
  }
  Section section{file, sectionName};
  section.write(kSlotKey, record.ZielBaugruppeSlotNr);
  section.write(kRackKey, record.ZielBaugruppeRackNr);
  section.write(kStationKey, record.ZielBaugruppeMPI_DP_Adresse);
  section.write(kIpAddressKey, ipText);
  section.write(kSubnetHighKey, record.ZielNetzSubnetzIDHigh);
  section.write(kSubnetLowKey, record.ZielNetzSubnetzIDLow);
  section.write(kIsMpiDpKey, record.ZielNetzIstMPI_DP);
  section.write(kUseRoutingKey, useRouting);
  return section.ok();
}

bool Routing_StructAusDateiLesen(MPI_DLL_ROUTING_STRUCT& record, std::uint8_t& useRouting, std::string_view file,
                                 std::string_view sectionName) {
  Routing_StructReset(record);
  Section section{file, sectionName};
  record.ZielBaugruppeSlotNr = section.number(kSlotKey, kHighestStoredSlot, record.ZielBaugruppeSlotNr);
  record.ZielBaugruppeRackNr = section.rack(kRackKey, record.ZielBaugruppeRackNr);
  record.ZielBaugruppeMPI_DP_Adresse =
      section.number(kStationKey, kHighestBusAddress, record.ZielBaugruppeMPI_DP_Adresse);
  if (const std::string ipText = section.text(kIpAddressKey); fitsTheRecord(ipText) && parseHostAddress(ipText)) {
    copyText(record.ZielBaugruppeIPAdresseStr, ipText);
  }
  record.ZielNetzSubnetzIDHigh = section.number(kSubnetHighKey, kHighestSubnetWord, record.ZielNetzSubnetzIDHigh);
  record.ZielNetzSubnetzIDLow = section.number(kSubnetLowKey, kHighestSubnetWord, record.ZielNetzSubnetzIDLow);
  record.ZielNetzIstMPI_DP = section.number(kIsMpiDpKey, 1, record.ZielNetzIstMPI_DP);
  useRouting = section.number(kUseRoutingKey, 1, std::uint8_t{0});
  return section.ok();
}

}  // namespace tq4
