#include "transport/gateway/management/netlink_configuration.h"

#include <fstream>
#include <vector>

#include "platform/files.h"
#include "support/hex_literal.h"
#include "support/text.h"
#include "transport/gateway/error_words.h"
#include "transport/gateway/management/netlink_data.h"
#include "transport/gateway/netlink/messages.h"
#include "transport/gateway/netlink/netlink.h"

namespace tq4::management {
namespace {

using netlink::kHeaderSize;
using netlink::kLongestPayload;

constexpr int kNoImage = 542;
constexpr int kFileNotOpened = -100;
constexpr int kFileEmpty = -101;
constexpr int kNoMemory = -102;
constexpr int kFileNotRead = -103;

enum Opcode : std::uint8_t { Firmware = 1, Report = 4, Configuration = 6 };
enum SubCode : std::uint8_t { Single = 0, FirstBlock = 4, NextBlock = 8, LastBlock = 12 };

constexpr std::size_t kSubCode = 7;
constexpr std::size_t kBlockSize = 240;

struct Request {
  Opcode opcode;
  Bytes payload;
  std::size_t number = 0;
  SubCode subCode = Single;
};

struct Reply {
  int result;  // the gateway's status, unless the exchange has failed
  Bytes payload;
  bool last = false;
};

bool send(TMPI_V2Class& connection, const Request& request) {
  // Nothing in a reply says what was asked, so one that has come too late would pass for the next.
  if (std::exchange(connection.state<netlink::NetLinkState>().overdue, false)) {
    netlink::NetLink_TCPEmpfangen(connection);
  }
  ByteBuffer<kHeaderSize + kLongestPayload> message{hex("00 FF")};
  message.u8(request.payload.size()).u8(request.number).bytes({0, 0, request.opcode, request.subCode});
  return netlink::NetLink_TCPSenden(connection, message.bytes(request.payload).written());
}

Reply receive(TMPI_V2Class& connection, int withoutHeader) {
  const netlink::Message message = netlink::NetLink_TCPEmpfangen(connection);
  if (!message.outcome.done()) {
    auto& state = connection.state<netlink::NetLinkState>();
    state.overdue = true;
    return {state.NetLinkSocket.pending().size() < kHeaderSize ? withoutHeader : errors::kNetLinkNotReceived};
  }
  return {message.header[netlink::kStatus], message.payload, message.header[kSubCode] == LastBlock};
}

Reply NetLink_KonfigurationsTelegrammAustauschen(TMPI_V2Class& connection, const Request& request) {
  return send(connection, request) ? receive(connection, errors::kNetLinkNotReceived) : Reply{errors::kNetLinkNotSent};
}

template <class Take>
int query(TMPI_V2Class& connection, const Request& request, Take take) {
  const Reply reply = NetLink_KonfigurationsTelegrammAustauschen(connection, request);
  if (reply.result == errors::kNetLinkNotSent) {
    return errors::kNetLinkNotSent;
  }
  return reply.result == 0 && take(reply.payload) ? 0 : errors::kNetLinkNotReceived;
}

int NetLink_KonfigurationLesen(TMPI_V2Class& connection, ByteWriter& image) {
  // The count ends a run of empty blocks, which would never fill the buffer.
  for (std::size_t block = 0; block <= image.capacity(); ++block) {
    netlink::NetLink_QuittungSendenUndZaehlen(connection);
    if (!send(connection, {Configuration, hex("02 00"), block})) {
      return errors::kNetLinkNotSent;
    }
    netlink::NetLink_QuittungSendenUndZaehlen(connection);
    const Reply reply = receive(connection, errors::kNetLinkNotSent);
    if (!image.bytes(reply.payload).ok()) {
      break;
    }
    if (reply.result != 0 || reply.last) {
      return reply.result;
    }
  }
  return errors::kNetLinkNotReceived;
}

int NetLink_KonfigurationsDateiLesen(std::string_view fileName, std::vector<std::uint8_t>& image) {
  const std::filesystem::path path = platform::hostPath(fileName);
  std::ifstream file{path, std::ios::binary};
  std::error_code error;
  const std::uintmax_t size = std::filesystem::file_size(path, error);
  if (!file || error) {
    return kFileNotOpened;
  }
  if (size == 0) {
    return kFileEmpty;
  }
  if (size > image.max_size()) {
    return kNoMemory;
  }
  try {
    image.resize(static_cast<std::size_t>(size));
  } catch (const std::bad_alloc&) {
    return kNoMemory;
  }
  return file.read(reinterpret_cast<char*>(image.data()), std::ssize(image)) ? 0 : kFileNotRead;
}

int NetLink_KonfigurationBlockweiseSenden(TMPI_V2Class& connection, const ConfigurationParts& parts) {
  std::size_t number = 0;
  const auto write = [&](SubCode subCode, Bytes payload) {
    return NetLink_KonfigurationsTelegrammAustauschen(connection, {Configuration, payload, ++number, subCode}).result;
  };
  ByteBuffer<kLongestPayload> announcement{hex("03")};
  int result = write(FirstBlock, announcement.bytes(parts.head).bytes(parts.tableHead).written());
  for (ByteReader content{parts.content}; result == 0 && content.remaining() > 0;) {
    const Bytes block = content.bytes(std::min(content.remaining(), kBlockSize));
    result = write(content.remaining() > 0 ? NextBlock : LastBlock, block);
  }
  return result;
}

}  // namespace

int NetLink_GetFirmwareVersion(TMPI_V2Class& connection, std::span<char> version) {
  copyText(version, "");
  return query(connection, {Firmware, hex("04")},
               [&](Bytes payload) { return copyText(version, firmwareVersionIn(payload)); });
}

int NetLink_TCPIPUploadAusfuehren(TMPI_V2Class& connection, NETLINK_ALLE_PARAMETER_STRUCT& parameters) {
  return query(connection, {Report, hex("03 06 01")},
               [&](Bytes payload) { return takeTcpIpData(payload, parameters); });
}

int NetLink_DPDatenUploadAusfuehren(TMPI_V2Class& connection, NETLINK_ALLE_PARAMETER_STRUCT& parameters) {
  return query(connection, {Report, hex("03 07 02")}, [&](Bytes payload) { return takeBusData(payload, parameters); });
}

int NetLink_KonfigurationsDownloadAusfuehren(TMPI_V2Class& connection, const NETLINK_ALLE_PARAMETER_STRUCT& parameters,
                                             std::string_view fileName) {
  std::vector<std::uint8_t> image;
  if (const int result = NetLink_KonfigurationsDateiLesen(fileName, image)) {
    return result;
  }
  const std::optional<ConfigurationParts> parts = completeImage(image, parameters);
  return parts ? NetLink_KonfigurationBlockweiseSenden(connection, *parts) : kNoImage;
}

int NetLink_KonfigurationsUploadAusfuehren(TMPI_V2Class& connection, ByteWriter& image, std::string_view ipText) {
  if (connection.EinleitungErfolgt) {
    connection.KommunikationAbschliessen();
  }
  if (const int result = netlink::NetLink_VerbindungAufbauen(connection, ipText)) {
    return result;
  }
  const int result = NetLink_KonfigurationLesen(connection, image);
  netlink::NetLink_VerbindungAbbauen(connection);
  return result;
}

}  // namespace tq4::management
