#include "sim/iso/iso_server.h"

namespace tq4::sim {
namespace {

// TPKT header and the shortest COTP header.
constexpr std::size_t kHeaderSize = 7;
constexpr std::size_t kTpduTypeAt = 5;
constexpr std::uint8_t kConnectionRequest = 0xE0;
constexpr std::uint8_t kConnectionConfirm = 0xD0;
constexpr std::uint8_t kData = 0xF0;
constexpr std::uint8_t kLastDataUnit = 0x80;

bool startsWithGarbage(View input) {
  return input.size() >= 4 && (wordAt(input, 0) != 0x0300 || wordAt(input, 2) < kHeaderSize);
}

std::optional<Buffer> takeFrame(Buffer& input) {
  if (input.size() < kHeaderSize || startsWithGarbage(input) || input.size() < wordAt(input, 2)) {
    return std::nullopt;
  }
  const auto end = input.begin() + wordAt(input, 2);
  Buffer frame{input.begin(), end};
  input.erase(input.begin(), end);
  return frame;
}

bool isConnectionRequest(View frame) { return frame[kTpduTypeAt] == kConnectionRequest && frame.size() >= 11; }

void deliver(TcpPeer& peer, const std::vector<Outgoing>& due) {
  for (const Outgoing& outgoing : due) {
    Builder frame;
    frame.word(0x0300).word(kHeaderSize + outgoing.pdu.size()).bytes({0x02, kData, kLastDataUnit});
    peer.deliver(frame.append(outgoing.pdu), outgoing);
  }
}

}  // namespace

IsoServer::IsoServer(Cpu& cpu, Endpoint endpoint)
    : cpu_{cpu}, tcp_{std::move(endpoint), [this](TcpPeer& peer) { serve(peer); }} {}

void IsoServer::serve(TcpPeer& peer) {
  std::optional<Session> session;
  // A PDU may come in several data units. The empty frames of a programming device are units that add nothing.
  Buffer pdu;
  for (Buffer input; peer.receive(input) && !startsWithGarbage(input);) {
    while (const std::optional<Buffer> frame = takeFrame(input)) {
      if (isConnectionRequest(*frame)) {
        // A CPU asked to connect again over the same TCP connection still sends what it owes for earlier jobs, and
        // what is due goes out ahead of the confirm.
        if (session) {
          deliver(peer, session->poll());
        } else {
          session.emplace(cpu_);
        }
        peer.send(confirm(*frame));
      } else if ((*frame)[kTpduTypeAt] != kData || !session) {
        return;
      } else {
        pdu.insert(pdu.end(), frame->begin() + kHeaderSize, frame->end());
        if ((*frame)[kHeaderSize - 1] == kLastDataUnit) {
          deliver(peer, session->receive(pdu));
          pdu.clear();
        }
      }
    }
    if (session) {
      deliver(peer, session->poll());
    }
  }
}

// The confirm repeats the parameters of the request.
Buffer IsoServer::confirm(Buffer request) {
  constexpr std::size_t kDestinationAt = 6;
  constexpr std::size_t kSourceAt = 8;
  request[kTpduTypeAt] = kConnectionConfirm;
  setWord(request, kDestinationAt, wordAt(request, kSourceAt));
  setWord(request, kSourceAt, 0x0003);

  const std::lock_guard lock{mutex_};
  if (const Rewrite change = std::exchange(rewriteConfirm_, nullptr)) {
    change(request);
  }
  return request;
}

void IsoServer::rewriteNextConfirm(Rewrite change) {
  const std::lock_guard lock{mutex_};
  rewriteConfirm_ = std::move(change);
}

std::vector<Buffer> IsoServer::frames() {
  std::vector<Buffer> all;
  Buffer stream = tcp_.received();
  while (std::optional<Buffer> frame = takeFrame(stream)) {
    all.push_back(std::move(*frame));
  }
  return all;
}

std::vector<Buffer> IsoServer::connectionRequests() {
  std::vector<Buffer> requests = frames();
  std::erase_if(requests, [](const Buffer& frame) { return !isConnectionRequest(frame); });
  return requests;
}

}  // namespace tq4::sim
