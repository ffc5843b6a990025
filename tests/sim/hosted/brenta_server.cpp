/*
 * Carries out library calls that arrive as words, the entry point first and its handles after it.
 * A call passes from serve() to serveAdapter() to serveLine(), and each checks one more handle:
 * the client in word 1, the adapter in word 2, the line in word 3. One that does not fit throws
 * through demand(), and CallServer makes a failure and an objection of it. The handles are touched
 * only under the lock of `calls_`.
 */
#include "sim/hosted/brenta_server.h"

#include <algorithm>

namespace tq4::sim {

BrentaServer::BrentaServer(Cpu& cpu)
    : cpu_{cpu}, calls_{[this](const Words& words, const Buffer& data) { return serve(words, data); }} {}

std::size_t BrentaServer::openHandles() {
  // Not to be called from serve(), which runs with this lock already held.
  return calls_.exclusively([&] { return (client_ != 0 ? 1 : 0) + adapters_.size() + lines_.size(); });
}

Reply BrentaServer::serve(const Words& words, const Buffer& data) {
  if (words[0] == "BRNServerOpen") {
    demand(client_ == 0, "the client has signed on already");
    client_ = ++lastHandle_;
    return {.value = client_};
  }
  demand(client_ != 0, "the client has not signed on");
  if (words[0] == "BRNServerClose") {
    // Adapters and lines stay, so openHandles() still counts those that the client forgot to
    // delete.
    client_ = 0;
    return {};
  }
  // A missing or malformed number throws std::out_of_range or std::invalid_argument; both are
  // logic errors, so they too end as objections.
  demand(std::stoi(words.at(1)) == client_, "no such client");
  if (words[0] == "BRNMpiOverComPortCreateAdapterEx" || words[0] == "BRNISOonTCPCreateAdapter") {
    adapters_.insert(++lastHandle_);
    return {.value = lastHandle_};
  }
  return serveAdapter(words, data);
}

Reply BrentaServer::serveAdapter(const Words& words, const Buffer& data) {
  const int adapter = std::stoi(words.at(2));
  demand(adapters_.contains(adapter), "no such adapter");
  if (words[0] == "BRNDeleteAdapter") {
    // The adapter's lines go with it; their handles count as unknown from then on.
    std::erase_if(lines_, [&](const auto& line) { return line.second.adapter == adapter; });
    adapters_.erase(adapter);
    return {};
  }
  if (words[0] == "BRNGetPlcList") {
    return {.data = Builder{}.bytes({CallServer::kCpuStation, 0xEE, 0xEE}).append(calls_.stationList(127))};
  }
  if (const bool overTcp = words[0] == "BRNISOonTCPConnect"; overTcp || words[0] == "BRNMpiOverComPortCreateLine") {
    // `overTcp` becomes `connected`: a TCP line can send at once, while the other kind first needs
    // BRNConnectLine.
    lines_.emplace(++lastHandle_, Line{Channel{cpu_}, adapter, overTcp});
    return {.value = lastHandle_};
  }
  return serveLine(words, data);
}

Reply BrentaServer::serveLine(const Words& words, const Buffer& data) {
  const auto found = lines_.find(std::stoi(words.at(3)));
  // A line is valid only together with the adapter it was made on.
  demand(found != lines_.end() && found->second.adapter == std::stoi(words[2]), "no such line");
  Line& line = found->second;
  if (words[0] == "BRNDisConnect") {
    lines_.erase(found);
  } else if (words[0] == "BRNConnectLine") {
    line.connected = true;
  } else if (words[0] == "BRNReceive") {
    return receive(line, std::chrono::milliseconds{std::stoi(words.at(4))}, std::stoul(words.at(5)));
  } else if (words[0] == "BRNSend") {
    if (!line.connected || line.channel.broken()) {
      return {CallServer::kFailure};
    }
    // Holds until a PDU is fetched; an empty wait before that is a failure.
    line.answerDue = true;
    line.channel.send(data);
  }
  return {};
}

// A missing answer is a failure; a missing push is a PDU of length 0, unless the server fails every empty wait.
Reply BrentaServer::receive(Line& line, std::chrono::milliseconds timeout, std::size_t maximum) {
  // A server that reports its time-out as a failure waits as long as it is asked: its failure is a time-out.
  std::optional<Outgoing> next =
      line.channel.next(failsWhenSilent ? timeout : std::min(timeout, calls_.patience.load()));
  if (!next) {
    return {line.answerDue || line.channel.broken() || failsWhenSilent ? CallServer::kFailure : 0};
  }
  // Any PDU settles this, also one that the CPU sent unasked.
  line.answerDue = false;
  if (next->rewriteFrame) {
    next->rewriteFrame(next->pdu);
  }
  // A PDU of exactly `maximum` bytes still fits. A longer one has already left the channel, so the
  // next call gets the one after it.
  return next->pdu.size() <= maximum ? Reply{.data = next->pdu} : Reply{CallServer::kFailure};
}

}  // namespace tq4::sim
