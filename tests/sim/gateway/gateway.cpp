/*
 * Runs the TCP side of a simulated gateway. serve() makes one client object for each connection,
 * cuts the received bytes into whole messages and hands them to handle(); after each round poll()
 * sends on what has come up in the meantime. Messages that a client builds leave through
 * Client::send(), which applies the tampering and splitting set in the knobs. Tests and
 * connections share the knobs, so they are reached through with() and its lock.
 */
#include "sim/gateway/gateway.h"

#include <random>

#include "sim/gateway/client.h"

namespace tq4::sim {
namespace {

std::string someLoopbackAddress() {
  std::random_device random;
  const auto part = [&] { return "." + std::to_string(1 + random() % 254); };
  return "127" + part() + part() + part();
}

}  // namespace

Gateway::Gateway(Cpu& cpu, Model model) : cpu_{cpu}, model_{model} {
  const std::uint16_t port = model == Model::NetLink ? 1099 : 7777;
  // Up to six attempts, each at a new random address; the failure of the sixth, with triesLeft at
  // 0, goes to the caller.
  for (int triesLeft = 5; !tcp_; --triesLeft) {
    try {
      tcp_.emplace(Endpoint{someLoopbackAddress(), port}, [this](TcpPeer& peer) { serve(peer); });
    } catch (const std::runtime_error&) {
      if (triesLeft == 0) {
        throw;
      }
    }
  }
}

std::optional<Buffer> Gateway::takeMessage(Buffer& input) const {
  // Both models have their length within the first three bytes. A NetLink message with 5 in the
  // third takes 8 + 5 = 13.
  if (input.size() < 3) {
    return std::nullopt;
  }
  // A NetLink's acknowledge message has the high byte of its count, which is 0, in the place of the length.
  const std::size_t size = model_ == Model::NetLink ? 8U + input[2] : 2U + wordAt(input, 0);
  if (input.size() < size) {
    return std::nullopt;
  }
  Buffer message = copyOf(slice(input, 0, size));
  input = copyOf(from(input, size));
  return message;
}

void Gateway::serve(TcpPeer& peer) {
  const std::unique_ptr<Client> client =
      (model_ == Model::NetLink ? netLinkClient : netLinkProClient)(*this, cpu_, peer);
  for (Buffer input; peer.receive(input); client->poll()) {
    while (const std::optional<Buffer> message = takeMessage(input)) {
      client->handle(*message);
    }
  }
}

void Gateway::rewriteMessage(std::size_t skip, Rewrite change) {
  with([&](Knobs& knobs) {
    // The count lives in the closure: with `skip` 2 the third message is changed, and none after
    // it. A second call replaces the first.
    knobs.tamper = [skip, change, seen = std::size_t{0}](Buffer& message) mutable {
      if (seen++ == skip) {
        change(message);
      }
    };
  });
}

std::vector<Buffer> Gateway::messages() {
  std::vector<Buffer> all;
  for (Buffer stream = tcp_->received(); std::optional<Buffer> message = takeMessage(stream);) {
    all.push_back(std::move(*message));
  }
  return all;
}

void Client::poll() {
  // Emptied under the lock, so it goes out once. It bypasses send(), and with it `tamper` and
  // `split`.
  peer_.send(gateway_.with([](Gateway::Knobs& knobs) { return std::exchange(knobs.unasked, {}); }));
  if (session_) {
    forward(session_->poll());
  }
}

void Client::send(Buffer message, const Outgoing& faults) {
  const bool split = gateway_.with([&](Gateway::Knobs& knobs) {
    if (knobs.tamper) {
      // Runs under the lock, so `tamper` must not call with() on the same gateway.
      knobs.tamper(message);
    }
    return knobs.split;
  });
  if (!split || message.size() < 2 || faults.rewriteFrame || faults.closeConnection) {
    peer_.deliver(std::move(message), faults);
    return;
  }
  // The cut stays between 1 and size - 1, so neither part is empty: messages of 4 bytes are cut at
  // 1, 2, 3, 1 and so on.
  const std::size_t cut = 1 + cuts_++ % (message.size() - 1);
  peer_.send(slice(message, 0, cut));
  std::this_thread::sleep_for(std::chrono::microseconds{200});
  peer_.send(from(message, cut));
}

Buffer Client::stationList() {
  return gateway_.with([](Gateway::Knobs& knobs) {
    Buffer list(127, 0x10);
    if (knobs.emptyLists > 0) {
      --knobs.emptyLists;
    } else {
      for (const std::uint8_t station : knobs.stations) {
        list.at(station) = '0';
      }
    }
    return list;
  });
}

}  // namespace tq4::sim
