#include "transport/gateway/management/netlink_data.h"

#include <array>

#include "support/ip_address.h"
#include "support/text.h"

namespace tq4::management {
namespace {

using Parameters = NETLINK_ALLE_PARAMETER_STRUCT;

// In the order of both the reply and the image.
constexpr std::array kAddressTexts{&Parameters::IPAdresseStr, &Parameters::SubNetMaskStr, &Parameters::GatewayStr};

namespace reply {

constexpr std::size_t kUnmarkedVersion = 16;
constexpr std::size_t kAddresses = 12;

constexpr std::size_t kHsa = 4;
constexpr std::size_t kBusAddress = 5;
constexpr std::size_t kBaudRate = 8;
constexpr std::size_t kRetryLimit = 12;
constexpr std::size_t kSlotTime = 16;
constexpr std::size_t kQuietTime = 18;
constexpr std::size_t kSetupTime = 20;
constexpr std::size_t kLeastDelay = 22;
constexpr std::size_t kGreatestDelay = 24;
constexpr std::size_t kRotationTime = 26;
constexpr std::size_t kGap = 30;

}  // namespace reply

// Of the image.
constexpr std::size_t kTableOffset = 40;
constexpr std::size_t kChecksum = 44;
constexpr std::size_t kSummed = 46;
constexpr std::size_t kHeadSize = 16;
constexpr std::size_t kTableIndex = 60;
constexpr std::size_t kBusParameters = 3526;
constexpr std::size_t kAddresses = 4902;
constexpr std::size_t kSmallestImage = 4914;
// Of its table, which counts in words.
constexpr std::int64_t kIndexBase = 14;
constexpr std::int64_t kTableHeadBase = 12;
constexpr std::size_t kTableHeadSize = 34;

template <class Number>
Number numberAt(ByteReader& in, std::size_t offset) {
  return static_cast<Number>(littleEndian(in.bytesAt(offset, sizeof(Number))));
}

template <class... Numbers>
void putNumbers(MutableBytes target, Numbers... numbers) {
  const auto put = [&](std::uint32_t number, std::size_t size) {
    storeLittleEndian(number, target.first(size));
    target = target.subspan(size);
  };
  (put(numbers, sizeof numbers), ...);
}

std::uint8_t loweredBaudCode(std::uint8_t code) {
  constexpr std::uint8_t kFirstLowered = 7;
  constexpr std::uint8_t kLastLowered = 127;
  constexpr std::uint8_t kNoRate = 15;

  if (code > kLastLowered || code == kNoRate) {
    return kNoRate;
  }
  return code >= kFirstLowered ? lowByte(code - 1U) : code;
}

bool NetLink_KonfigurationsdatenEintragen(MutableBytes image, const Parameters& set) {
  if (image.size() < kSmallestImage) {
    return false;
  }
  std::size_t offset = kAddresses;
  for (const auto text : kAddressTexts) {
    const std::optional<Ipv4Address> address = parseIpAddress(textIn(set.*text));
    if (!address) {
      return false;
    }
    putNumbers(image.subspan(offset), bigEndian(*address));
    offset += address->size();
  }
  putNumbers(image.subspan(kBusParameters), set.FDL_Add, set.Baud_rate, set.TSL, set.MIN_TSDR, set.MAX_TSDR, set.TQUI,
             set.TSET, set.TTR, set.G, set.HSA, set.max_retry_limit);
  return true;
}

std::uint16_t NetLink_KonfigurationsPruefsumme(Bytes image) {
  std::uint32_t sum = 0;
  for (ByteReader in{image.subspan(kSummed)}; in.remaining() > 0;) {
    sum += littleEndian(in.bytes(std::min<std::size_t>(in.remaining(), 2)));
  }
  return static_cast<std::uint16_t>(sum);
}

std::optional<Bytes> tableHeadOf(Bytes image) {
  ByteReader in{image};
  const std::int64_t table = numberAt<std::uint32_t>(in, kTableOffset);
  const auto follow = [&](std::size_t link, std::int64_t base) {
    const std::int64_t offset = table + base + 2 * std::int64_t{numberAt<std::int16_t>(in, link)};
    return offset >= 0 && offset < std::ssize(image) ? static_cast<std::size_t>(offset) : image.size();
  };
  const Bytes head = in.bytesAt(follow(follow(kTableIndex, kIndexBase), kTableHeadBase), kTableHeadSize);
  return in.ok() ? std::optional{head} : std::nullopt;
}

}  // namespace

std::string_view firmwareVersionIn(Bytes payload) {
  const std::string_view text = textIn(asText(payload));
  if (const std::size_t mark = text.find('V'); mark != std::string_view::npos) {
    return text.substr(mark);
  }
  return text.size() > reply::kUnmarkedVersion + 1 ? text.substr(reply::kUnmarkedVersion) : std::string_view{};
}

bool takeTcpIpData(Bytes payload, Parameters& parameters) {
  ByteReader in{payload};
  if (!in.has(reply::kAddresses, kAddressTexts.size() * sizeof(Ipv4Address))) {
    return false;
  }
  in.skip(reply::kAddresses);
  for (const auto text : kAddressTexts) {
    Ipv4Address address{};
    storeBigEndian(littleEndian(in.bytes(address.size())), address);
    copyText(parameters.*text, toText(address));
  }
  return true;
}

bool takeBusData(Bytes payload, Parameters& parameters) {
  ByteReader in{payload};
  if (!in.has(reply::kGap, 1)) {
    return false;
  }
  parameters.HSA = in.u8At(reply::kHsa);
  parameters.FDL_Add = in.u8At(reply::kBusAddress);
  parameters.Baud_rate = loweredBaudCode(in.u8At(reply::kBaudRate));
  parameters.max_retry_limit = in.u8At(reply::kRetryLimit);
  parameters.TSL = numberAt<std::uint16_t>(in, reply::kSlotTime);
  parameters.TQUI = in.u8At(reply::kQuietTime);
  parameters.TSET = in.u8At(reply::kSetupTime);
  parameters.MIN_TSDR = numberAt<std::uint16_t>(in, reply::kLeastDelay);
  parameters.MAX_TSDR = numberAt<std::uint16_t>(in, reply::kGreatestDelay);
  parameters.TTR = numberAt<std::uint32_t>(in, reply::kRotationTime);
  parameters.G = in.u8At(reply::kGap);
  return true;
}

std::optional<ConfigurationParts> completeImage(MutableBytes image, const Parameters& parameters) {
  if (!NetLink_KonfigurationsdatenEintragen(image, parameters)) {
    return std::nullopt;
  }
  putNumbers(image.subspan(kChecksum), NetLink_KonfigurationsPruefsumme(image));
  const std::optional<Bytes> tableHead = tableHeadOf(image);
  if (!tableHead) {
    return std::nullopt;
  }
  return ConfigurationParts{image.subspan(kChecksum, kHeadSize), *tableHead, image.subspan(kChecksum)};
}

}  // namespace tq4::management
