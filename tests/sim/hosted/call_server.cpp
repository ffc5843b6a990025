/*
 * Takes encoded calls over TCP, runs them one at a time under a lock through the given function,
 * and sends back each reply. Calls are recorded before they run, so those that fail show up too.
 * Channel turns the session's batches of PDUs into single ones that a serving function can wait
 * for.
 */
#include "sim/hosted/call_server.h"

#include <iterator>
#include <sstream>

namespace tq4::sim {

void Channel::queue(std::vector<Outgoing> due) {
  for (Outgoing& outgoing : due) {
    // The PDU that closes the connection is dropped with all after it; those that arrived before
    // can still be fetched.
    broken_ = broken_ || outgoing.closeConnection;
    if (!broken_) {
      arrived_.push_back(std::move(outgoing));
    }
  }
}

void Channel::send(View pdu) { queue(session_.receive(pdu)); }

std::optional<Outgoing> Channel::next(std::chrono::milliseconds wait) {
  const auto end = std::chrono::steady_clock::now() + wait;
  // Polls before looking at the clock, so a wait of 0 still finds what is ready.
  for (queue(session_.poll()); arrived_.empty(); queue(session_.poll())) {
    if (broken_ || std::chrono::steady_clock::now() >= end) {
      return std::nullopt;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds{1});
  }
  Outgoing first = std::move(arrived_.front());
  arrived_.pop_front();
  return first;
}

// `port_` comes after `tcp_`, as the variable can be set only once the port is known.
CallServer::CallServer(Serve serve)
    : serve_{std::move(serve)},
      tcp_{{},
           [this](TcpPeer& peer) {
             for (Buffer input; peer.receive(input);) {
               while (const std::optional<Buffer> body = takeBody(input)) {
                 peer.send(encode(answer(decodeCall(*body))));
               }
             }
           }},
      port_{kPortVariable, std::to_string(tcp_.port())} {
  tcp_.stopRecording();
}

Reply CallServer::answer(const Call& call) {
  const std::lock_guard lock{mutex_};
  calls_.push_back(call);
  std::istringstream line{call.line};
  const Words words{std::istream_iterator<std::string>{line}, {}};

  bool fails = false;
  for (auto& [entryPoint, skip] : failures_) {
    // `skip--` stands before `fails`, so each matching entry counts down even if another has
    // failed this call. With `skip` 1 the first call passes, the second fails, and the count of -1
    // matches no more.
    fails = ((entryPoint.empty() || entryPoint == words.at(0)) && skip-- == 0) || fails;
  }
  try {
    return fails ? Reply{kFailure} : serve_(words, call.data);
  } catch (const std::logic_error& objection) {
    objections_.push_back(call.line + ": " + objection.what());
    return {kFailure};
  }
}

std::vector<Call> CallServer::takeCalls() {
  return exclusively([&] { return std::exchange(calls_, {}); });
}

std::vector<std::string> CallServer::objections() {
  // A copy: unlike the calls, objections stay until forgive().
  return exclusively([&] { return objections_; });
}

void CallServer::fail(const std::string& entryPoint, int skip) {
  exclusively([&] { failures_.emplace(entryPoint, skip); });
}

void CallServer::forgive() {
  const std::lock_guard lock{mutex_};
  failures_.clear();
  objections_.clear();
}

// Takes no lock, so it can be used while a call is being served.
Buffer CallServer::stationList(std::size_t stations) {
  constexpr std::uint8_t kAbsent = 0x10;
  constexpr std::uint8_t kActive = 0x30;
  Buffer list(stations, kAbsent);
  if (absences > 0) {
    --absences;
  } else {
    list.at(kCpuStation) = kActive;
  }
  return list;
}

}  // namespace tq4::sim
