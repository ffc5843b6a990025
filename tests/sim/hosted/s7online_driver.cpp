/*
 * Carries out the calls of a client library as its driver would: each arrives in serve() as words
 * and data, and leaves as a Reply. A request block is dealt with when it is sent, and its result
 * joins the done queue of its access point, from which each receive takes the oldest. Requests for
 * a PDU wait in a second queue until the channel has one. A host must open a handle, then open and
 * connect a connection, before it sends data or asks for a PDU.
 */
#include "sim/hosted/s7online_driver.h"

#include <numeric>

namespace tq4::sim {
namespace {

// Offsets into a request block count from 0, and the payload follows the header directly.
constexpr std::size_t kHeaderSize = 80;
constexpr std::size_t kClassAt = 12;
constexpr std::size_t kOperationAt = 13;
constexpr std::size_t kDataLengthAt = 16;
constexpr std::size_t kAreaLengthAt = 19;
constexpr std::size_t kNotesAt = 23;
constexpr std::size_t kReferenceAt = 35;
constexpr std::size_t kBusServiceAt = 38;

constexpr std::uint8_t kBusClass = 0x22;
constexpr std::uint8_t kTransportClass = 0x40;
constexpr std::uint8_t kListStations = 26;
constexpr std::uint8_t kReference = 0x5A;
enum Operation : std::uint8_t { Open = 0, Connect = 1, SendData = 6, ReceiveData = 7 };

// Low byte first, the reverse of wordAt(): the bytes 02 41 give 0x4102.
std::size_t littleWordAt(View block, std::size_t offset) {
  return byteAt(block, offset) + 256U * byteAt(block, offset + 1);
}

}  // namespace

// calls_ is the last member, so the map and the handle counter exist before a call can reach
// serve(), and outlive it.
S7OnlineDriver::S7OnlineDriver(Cpu& cpu)
    : cpu_{cpu}, calls_{[this](const Words& words, const Buffer& data) { return serve(words, data); }} {}

std::size_t S7OnlineDriver::openHandles() {
  return calls_.exclusively([&] { return points_.size(); });
}

Reply S7OnlineDriver::serve(const Words& words, const Buffer& data) {
  if (words[0] == "SCP_open") {
    // Indexing alone creates the empty access point. The counter only rises, so the number of a
    // closed handle is not given out again.
    points_[nextHandle_];
    return {.value = nextHandle_++};
  }
  const auto found = points_.find(std::stoi(words.at(1)));
  demand(found != points_.end(), "no such handle");
  if (words[0] == "SCP_close") {
    points_.erase(found);
    return {};
  }
  if (words[0] == "SCP_send") {
    return take(found->second, data);
  }
  demand((words.at(2) == "0" || words[2] == "65535") && words.at(3) == "600", "unknown wait mode or maximum");
  return handBack(found->second, words[2] != "0");
}

Reply S7OnlineDriver::take(AccessPoint& point, Buffer block) {
  // The size must agree with the area length: 37 payload bytes need a block of 117.
  demand(block.size() == kHeaderSize + littleWordAt(block, kAreaLengthAt) && block[4] == kHeaderSize &&
             littleWordAt(block, 14) == 0x4102 && littleWordAt(block, 21) == kHeaderSize,
         "a malformed header");
  // A PDU that has come meanwhile is handed back first.
  completeReceive(point, {});
  if (block[kClassAt] != kBusClass) {
    return takeTransportRequest(point, std::move(block));
  }
  if (block[kBusServiceAt] == kListStations) {
    // The answer keeps the 80 header bytes of the request and replaces whatever followed them.
    point.done.push_back(
        {listError, 0, Builder{}.append(slice(block, 0, kHeaderSize)).append(calls_.stationList(128))});
  } else {
    point.done.push_back({.data = std::move(block)});
  }
  return {};
}

Reply S7OnlineDriver::takeTransportRequest(AccessPoint& point, Buffer block) {
  const std::uint8_t operation = block[kOperationAt];
  demand(block[kClassAt] == kTransportClass && (operation == Open || block[kReferenceAt] == kReference),
         "not a request on this connection");
  // Opening drops the earlier connection together with its held requests. The 12 bytes from 23 to
  // 34 become 0xA0 to 0xAB, and byte 35 gets the reference that later requests must repeat.
  if (operation == Open) {
    point.channel.reset();
    point.receiveRequests.clear();
    std::iota(&block[kNotesAt], &block[kReferenceAt], std::uint8_t{0xA0});
    block[kReferenceAt] = kReference;
  } else if (operation == Connect) {
    point.channel.emplace(cpu_);
  } else if (!point.channel || point.channel->broken()) {
    // The failure is the result of the send itself; the block does not join the done queue.
    return {CallServer::kFailure};
  } else if (operation == SendData) {
    point.channel->send(slice(block, kHeaderSize, littleWordAt(block, kDataLengthAt)));
    // The done queue is first in, first out, so an answer completed here precedes the confirmation
    // pushed below.
    if (answersAhead) {
      completeReceive(point, {});
    }
  } else {
    demand(operation == ReceiveData, "an unknown operation");
    point.receiveRequests.push_back(std::move(block));
    // The front request is served first. If an older one takes the only PDU, the new one at the
    // back is still refused.
    if (idleRequestError != 0) {
      completeReceive(point, {});
      if (!point.receiveRequests.empty()) {
        point.receiveRequests.pop_back();
        return {idleRequestError};
      }
    }
    return {};
  }
  point.done.push_back({.data = std::move(block)});
  return {};
}

// Serves one held request at most. A held request implies a channel: requests are queued only
// after that check, and opening clears both.
void S7OnlineDriver::completeReceive(AccessPoint& point, std::chrono::milliseconds wait) {
  if (point.receiveRequests.empty()) {
    return;
  }
  if (const std::optional<Outgoing> next = point.channel->next(wait)) {
    Buffer block = Builder{}.append(slice(point.receiveRequests.front(), 0, kHeaderSize)).append(next->pdu);
    // setWord() puts the high byte first, so the swap is needed: a PDU of 240 bytes is stored as
    // F0 00. The rewrite comes later and sees the finished block.
    setWord(block, kDataLengthAt, next->pdu.size());
    std::swap(block[kDataLengthAt], block[kDataLengthAt + 1]);
    if (next->rewriteFrame) {
      next->rewriteFrame(block);
    }
    point.done.push_back({.data = std::move(block)});
    point.receiveRequests.pop_front();
  } else if (point.channel->broken()) {
    point.done.push_back({CallServer::kFailure});
    point.receiveRequests.pop_front();
  }
}

Reply S7OnlineDriver::handBack(AccessPoint& point, bool waits) {
  if (point.done.empty()) {
    demand(!point.receiveRequests.empty(), "a wait for a block that was never sent");
    const bool fails = emptyReceiveError != 0;
    // With an error set for empty receives there is no wait, only a look at what is already there.
    completeReceive(point, waits && !fails ? calls_.patience.load() : std::chrono::milliseconds{});
    if (fails && point.done.empty()) {
      point.receiveRequests.pop_front();
      return {emptyReceiveError};
    }
  }
  if (point.done.empty()) {
    return {waits ? lapsedReceiveError.load() : 0};
  }
  Reply first = std::move(point.done.front());
  point.done.pop_front();
  return first;
}

}  // namespace tq4::sim
