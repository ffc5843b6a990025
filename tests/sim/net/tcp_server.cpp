/*
 * Accepts clients on one thread and runs the serve function for each on another, while both
 * directions of traffic are recorded under one mutex. Each loop counts the rounds in which nothing
 * arrived, and settle() watches these counts to learn that earlier input has been dealt with.
 * Connections end through flags that their own threads notice, so a socket is closed only by the
 * thread that used it.
 */
#include "sim/net/tcp_server.h"

#include <algorithm>
#include <array>

#include "sim/net/sockets.h"

namespace tq4::sim {
namespace {

using namespace std::chrono_literals;

// Bounds each wait for input, and so how long an idle thread takes to notice a flag.
constexpr auto kIdleRound = 2ms;

net::Socket native(std::intptr_t socket) { return static_cast<net::Socket>(socket); }

// Fills in the port that was picked.
std::intptr_t listenOn(Endpoint& endpoint) {
  net::startSockets();
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(endpoint.port);
  // The prefix alone is not enough: "127.x" passes it, and inet_pton() turns it down.
  if (!endpoint.address.starts_with("127.") || inet_pton(AF_INET, endpoint.address.c_str(), &address.sin_addr) != 1) {
    throw std::runtime_error{endpoint.address + " is no loopback address"};
  }

  const net::Socket listener = socket(AF_INET, SOCK_STREAM, 0);
  // On POSIX systems this lets a fixed port be bound again while old connections linger in
  // TIME_WAIT.
  if (endpoint.port != 0) {
    net::switchOn(listener, SOL_SOCKET, SO_REUSEADDR);
  }
  auto* generic = reinterpret_cast<sockaddr*>(&address);
  socklen_t size = sizeof address;
  if (bind(listener, generic, size) != 0 || listen(listener, SOMAXCONN) != 0 ||
      getsockname(listener, generic, &size) != 0) {
    // Read before the socket is closed, since that call may replace the error code.
    const std::string reason = net::lastFailure();
    net::closeSocket(listener);
    throw std::runtime_error{"cannot listen on " + endpoint.address + ":" + std::to_string(endpoint.port) + ": " +
                             reason};
  }
  endpoint.port = ntohs(address.sin_port);
  return static_cast<std::intptr_t>(listener);
}

// Two rounds, because the first may have begun before the call.
void awaitIdle(const std::atomic<unsigned>& idleRounds, const std::atomic<bool>& ended) {
  // If the count is 7 at the start, 8 may end a round that began earlier, but 9 ends one that
  // began after the call. Unsigned subtraction keeps this right when the counter wraps.
  for (const unsigned start = idleRounds; idleRounds - start < 2 && !ended;) {
    std::this_thread::sleep_for(1ms);
  }
}

}  // namespace

bool TcpPeer::receive(Buffer& input) {
  if (closing_) {
    return false;
  }
  if (!net::becomesReadable(native(socket_), kIdleRound)) {
    // The serve function is back here only after handling its earlier input, so an idle round
    // proves that nothing is left over.
    ++idleRounds_;
    return true;
  }
  std::array<std::uint8_t, 2048> chunk;
  const auto count = recv(native(socket_), reinterpret_cast<char*>(chunk.data()), net::IoSize{chunk.size()}, 0);
  // Zero means that the client has ended its side, a negative count that the call failed.
  if (count <= 0) {
    return false;
  }
  const View arrived = slice(chunk, 0, static_cast<std::size_t>(count));
  server_.record(number_, true, arrived);
  input.insert(input.end(), arrived.begin(), arrived.end());
  return true;
}

void TcpPeer::send(View bytes, std::size_t segmentSize) {
  while (!bytes.empty() && !closing_) {
    // With a segment size of 100, 250 bytes leave as 100, 100 and 50, with a pause between them.
    const View piece = segmentSize == 0 ? bytes : bytes.first(std::min(segmentSize, bytes.size()));
    server_.record(number_, false, piece);
    if (::send(native(socket_), reinterpret_cast<const char*>(piece.data()), static_cast<net::IoSize>(piece.size()),
               net::kSendFlags) < 0) {
      close();
    }
    bytes = from(bytes, piece.size());
    if (!bytes.empty()) {
      std::this_thread::sleep_for(1ms);
    }
  }
}

void TcpPeer::deliver(Buffer frame, const Outgoing& outgoing) {
  if (outgoing.closeConnection) {
    // send() then finds the flag set and sends nothing, though a rewrite still runs.
    close();
  }
  if (outgoing.rewriteFrame) {
    outgoing.rewriteFrame(frame);
  }
  send(frame, outgoing.segmentSize);
}

// The order of the members matters: listenOn() writes the picked port into endpoint_, and the
// acceptor starts when all else is ready.
TcpServer::TcpServer(Endpoint endpoint, Serve serve)
    : endpoint_{std::move(endpoint)}, serve_{std::move(serve)}, listener_{listenOn(endpoint_)}, acceptor_{[this] {
        acceptClients();
      }} {}

TcpServer::~TcpServer() {
  stopping_ = true;
  // Once the acceptor has ended, peers_ can no longer grow, so the loops below need no lock. All
  // peers are told to close before the first join, so they wind down together.
  acceptor_.join();
  net::closeSocket(native(listener_));
  for (TcpPeer& peer : peers_) {
    peer.close();
  }
  for (TcpPeer& peer : peers_) {
    peer.thread_.join();
  }
}

void TcpServer::acceptClients() {
  while (!stopping_) {
    if (!net::becomesReadable(native(listener_), kIdleRound)) {
      ++idleRounds_;
      continue;
    }
    const net::Socket client = accept(native(listener_), nullptr, nullptr);
    if (client == net::kNoSocket) {
      continue;
    }
    // Without this, Nagle's algorithm could join small pieces that are meant to arrive one by one.
    net::switchOn(client, IPPROTO_TCP, TCP_NODELAY);
    const std::lock_guard lock{mutex_};
    // The list keeps each peer at a fixed address, which its thread relies on. Ended peers stay in
    // it, so the size before insertion numbers the connections 0, 1, 2.
    TcpPeer& peer = peers_.emplace_back(*this, static_cast<std::intptr_t>(client), peers_.size());
    peer.thread_ = std::thread{[this, &peer, client] {
      serve_(peer);
      net::closeSocket(client);
      // Set after the socket is closed, so whoever sees the flag knows that the close is done.
      peer.ended_ = true;
    }};
  }
}

std::vector<TcpPeer*> TcpServer::peers() {
  const std::lock_guard lock{mutex_};
  std::vector<TcpPeer*> all;
  for (TcpPeer& peer : peers_) {
    all.push_back(&peer);
  }
  return all;
}

// The acceptor comes first, as it may still add a peer. Call this without holding mutex_, which
// the awaited threads need, and not from a serve function, which would wait for itself.
void TcpServer::settle() {
  awaitIdle(idleRounds_, stopping_);
  for (const TcpPeer* peer : peers()) {
    awaitIdle(peer->idleRounds_, peer->ended_);
  }
}

void TcpServer::record(std::size_t connection, bool fromClient, View bytes) {
  if (recording_) {
    const std::lock_guard lock{mutex_};
    traffic_.push_back({connection, fromClient, copyOf(bytes)});
  }
}

std::vector<Segment> TcpServer::traffic() {
  settle();
  const std::lock_guard lock{mutex_};
  return traffic_;
}

// Segments are joined in the order of recording, so the bytes of simultaneous connections may
// interleave.
Buffer TcpServer::received() {
  Builder joined;
  for (const Segment& segment : traffic()) {
    if (segment.fromClient) {
      joined.append(segment.bytes);
    }
  }
  return joined;
}

void TcpServer::clearTraffic() {
  settle();
  const std::lock_guard lock{mutex_};
  traffic_.clear();
}

std::size_t TcpServer::acceptedConnections() {
  settle();
  return peers().size();
}

std::size_t TcpServer::openConnections() {
  settle();
  const std::vector<TcpPeer*> all = peers();
  return static_cast<std::size_t>(std::count_if(all.begin(), all.end(), [](TcpPeer* peer) { return !peer->ended_; }));
}

void TcpServer::closeConnections() {
  settle();
  for (TcpPeer* peer : peers()) {
    peer->close();
  }
  // A closing peer counts no more idle rounds, so this waits for its ended_ flag.
  settle();
}

}  // namespace tq4::sim
