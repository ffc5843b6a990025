#include "transport/gateway/management/broadcast.h"

namespace tq4::management {
namespace {

constexpr int kNoSocket = 527;
constexpr int kBindFailed = 528;
constexpr int kNotNonBlocking = 536;
constexpr int kBroadcastRefused = 537;

}  // namespace

std::optional<Ipv4Address> cardOf(const TMPI_V2Class& connection) {
  const std::string& card = connection.IPAdresseNetzwerkkartePC;
  return card.empty() ? Ipv4Address{} : parseHostAddress(card);
}

int Broadcast::send(const TMPI_V2Class& connection, const Family& family, Bytes request,
                    std::chrono::microseconds timeout) {
  const std::optional<Ipv4Address> card = cardOf(connection);
  if (!card) {
    return family.unusableCard;
  }
  switch (socket_.open(*card, family.localPort)) {
    using Result = platform::UdpSocket::OpenResult;
    case Result::Open: break;
    case Result::NoSocket: return kNoSocket;
    case Result::BroadcastRefused: return kBroadcastRefused;
    case Result::BindFailed: return kBindFailed;
    case Result::NotNonBlocking: return kNotNonBlocking;
  }
  return socket_.broadcast(request, family.gatewayPort, timeout) ? 0 : family.notSent;
}

Broadcast::Reply Broadcast::next(std::chrono::microseconds timeout) {
  const platform::Datagram datagram = socket_.receive(buffer_, timeout);
  return {datagram.status, Bytes{buffer_}.first(datagram.count), datagram.sender};
}

}  // namespace tq4::management
