#include "transport/gateway/management/broadcast.h"
#include "transport/gateway/error_words.h"

namespace tq4::management {

int Broadcast::send(const TMPI_V2Class& connection, const Family& family, Bytes request,
                    std::chrono::microseconds timeout) {
  const std::optional<Ipv4Address> card = connection.networkCard();
  if (!card) {
    return family.unusableCard;
  }
  switch (socket_.open(*card, family.localPort)) {
    using Result = platform::UdpSocket::OpenResult;
    case Result::Open: break;
    case Result::NoSocket: return errors::kNetLinkNoSocket;
    case Result::BroadcastRefused: return errors::kNetLinkOptionRefused;
    case Result::BindFailed: return errors::kNetLinkBindFailed;
    case Result::NotNonBlocking: return errors::kNetLinkNotNonBlocking;
  }
  return socket_.broadcast(request, family.gatewayPort, timeout, family.routing) ? 0 : family.notSent;
}

Broadcast::Reply Broadcast::next(std::chrono::microseconds timeout) {
  const platform::Datagram datagram = socket_.receive(buffer_, timeout);
  return {datagram.status, Bytes{buffer_}.first(datagram.count), datagram.sender};
}

}  // namespace tq4::management
