#include "transport/tcp/s7online/link.h"

#include <algorithm>

#include "platform/clock.h"
#include "transport/tcp/s7online/binding.h"

namespace tq4::s7online {
namespace {

using dialog::Outcome;

constexpr std::uint16_t kReturnAtOnce = 0;
constexpr std::uint16_t kWaitForBlock = 0xFFFF;
constexpr std::uint16_t kLongestBlockReceived = 600;
constexpr std::size_t kLongestBlockWithPdu = 480;
constexpr std::chrono::milliseconds kPollInterval{1};
// Far more than abandoned requests leave behind.
constexpr int kMostPassedOver = 16;

}  // namespace

bool S7OnlineLink::isOpen() const { return s7OnlineLibrary.isLoaded() && state_.S7OnlineHandle >= 0; }

int S7OnlineLink::S7Online_AnforderungsblockSenden(Block& block) {
  block.set(Block::HeaderLength, Block::kHeaderSize)
      .set(Block::BlockType, 2)
      .set(Block::DataOffset, Block::kHeaderSize);
  const std::size_t size = Block::kHeaderSize + block.get(Block::DataAreaLength);
  if (!isOpen() || size > Block::kSize) {
    return kUnavailable;
  }
  s7OnlineLibrary.functions().SCP_send(state_.S7OnlineHandle, static_cast<std::uint16_t>(size), block.start());
  const int error = s7OnlineLibrary.functions().SCP_get_errno();
  if (error == 0) {
    connection().KommunikationAliveErhoehen();
  }
  return error;
}

S7OnlineLink::Arrival S7OnlineLink::take(Block& block, std::uint16_t waitMode) {
  if (!isOpen()) {
    return {kUnavailable};
  }
  std::int32_t size = 0;
  s7OnlineLibrary.functions().SCP_receive(state_.S7OnlineHandle, waitMode, &size, kLongestBlockReceived, block.start());
  return {s7OnlineLibrary.functions().SCP_get_errno(), static_cast<std::size_t>(std::max(size, 0))};
}

S7OnlineLink::Arrival S7OnlineLink::poll(Block& block, const platform::Deadline& deadline) {
  Arrival arrival = take(block, kReturnAtOnce);
  while (arrival.size == 0 && arrival.error == 0 && !deadline.expired()) {
    platform::clock().sleep(kPollInterval);
    arrival = take(block, kReturnAtOnce);
  }
  return arrival;
}

S7OnlineLink::Arrival S7OnlineLink::awaitOwnBlock(Block& block) {
  Arrival arrival = take(block, kWaitForBlock);
  while (state_.receivesHeld != 0 && arrival.size >= Block::kHeaderSize && block.asksForPdu()) {
    --state_.receivesHeld;
    // A PDU for a receive request of earlier, which no service waits for.
    connection().outstanding.passOver(
        block.data().first(std::min(arrival.size, kLongestBlockWithPdu) - Block::kHeaderSize));
    arrival = take(block, kWaitForBlock);
  }
  return arrival;
}

S7OnlineLink::Arrival S7OnlineLink::S7Online_AnforderungsblockEmpfangen(Block& block) {
  return counted(awaitOwnBlock(block));
}

S7OnlineLink::Arrival S7OnlineLink::counted(Arrival arrival) {
  if (arrival.error == 0) {
    connection().KommunikationAliveErhoehen();
  }
  return arrival;
}

S7OnlineLink::Block& S7OnlineLink::transportRequest(std::uint8_t operation) {
  return state_.S7OnlineSendeblock.request(Block::kTransport)
      .set(Block::Operation, operation)
      .set(Block::Reference, state_.S7OnlineVerbindungsreferenz);
}

bool S7OnlineLink::transmit(MutableBytes pdu) {
  if (pdu.size() > Block::kDataCapacity ||
      S7Online_AnforderungsblockSenden(transportRequest(Block::kSendData).carry(pdu)) != 0) {
    return false;
  }
  // Whether the PDU got there shows in the answer. A receive that failed may still be held, whatever it reported, and
  // the PDU that came for it is kept for the receives to come.
  Block confirmation;
  Arrival arrival = take(confirmation, kWaitForBlock);
  for (int kept = 0; kept < kMostPassedOver && arrival.size >= Block::kHeaderSize && confirmation.asksForPdu();
       ++kept) {
    keepEarly(confirmation, arrival.size);
    arrival = take(confirmation, kWaitForBlock);
  }
  return true;
}

void S7OnlineLink::keepEarly(const Block& block, std::size_t size) {
  state_.receivesHeld -= std::min<std::size_t>(state_.receivesHeld, 1);
  auto& early = state_.early;
  if (state_.earlyCount == early.size()) {
    Block& oldest = early.front().block;
    connection().outstanding.passOver(
        oldest.data().first(std::min(early.front().size, kLongestBlockWithPdu) - Block::kHeaderSize));
    std::move(early.begin() + 1, early.end(), early.begin());
    --state_.earlyCount;
  }
  early[state_.earlyCount++] = {block, size};
}

hosted::HostedLink::Fetched S7OnlineLink::takeEarly() {
  const std::size_t size = state_.early.front().size;
  received_ = state_.early.front().block;
  std::move(state_.early.begin() + 1, state_.early.begin() + static_cast<std::ptrdiff_t>(state_.earlyCount),
            state_.early.begin());
  --state_.earlyCount;
  if (size > kLongestBlockWithPdu) {
    return {Outcome::of(false)};
  }
  state_.S7OnlineEmpfangsblock = received_;
  return {Outcome::of(true), received_.data().first(size - Block::kHeaderSize)};
}

hosted::HostedLink::Fetched S7OnlineLink::fetch(dialog::Expect expect, std::chrono::milliseconds timeout) {
  // The data of a cycle need not have been pushed yet, so a wait for them that SIMATIC NET turns down, or ends with an
  // error, has found nothing. Without an open access point the connection is gone.
  const Outcome noPdu = expect == dialog::Expect::CyclicPush ? Outcome{Outcome::Silent} : Outcome::of(false);
  if (state_.earlyCount != 0) {
    return takeEarly();
  }
  Block& request = state_.S7OnlineEmpfangsblock;
  if (S7Online_AnforderungsblockSenden(request) != 0) {
    return {isOpen() ? noPdu : Outcome::of(false)};
  }
  ++state_.receivesHeld;
  // What is passed over does not start the wait again.
  const platform::Deadline deadline{timeout};
  const auto next = [&] {
    return counted(timeout.count() != 0 ? poll(received_, deadline) : take(received_, kWaitForBlock));
  };
  Arrival arrival = next();
  // A send confirmation that comes late holds a request of ours and no data: it is passed over. No confirmation goes
  // out again as a request.
  const auto isConfirmation = [&] {
    return arrival.error == 0 && arrival.size >= Block::kHeaderSize && !received_.asksForPdu();
  };
  const auto isSendConfirmation = [&] {
    return isConfirmation() && received_.get(Block::ServiceClass) == Block::kTransport &&
           received_.get(Block::Operation) == Block::kSendData;
  };
  for (int passedOver = 0; passedOver < kMostPassedOver && isSendConfirmation(); ++passedOver) {
    arrival = next();
  }
  if (arrival.error == 0 && arrival.size == 0) {
    return {{Outcome::Silent}};
  }
  if (isConfirmation()) {
    return {Outcome::of(false)};
  }
  --state_.receivesHeld;
  if (arrival.error != 0) {
    return {noPdu};
  }
  if (arrival.size < Block::kHeaderSize || arrival.size > kLongestBlockWithPdu) {
    return {Outcome::of(false)};
  }
  request = received_;
  return {Outcome::of(true), received_.data().first(arrival.size - Block::kHeaderSize)};
}

bool S7OnlineLink::discardPush() { return receive(dialog::Expect::CyclicPush, kBriefWait).outcome.done(); }

}  // namespace tq4::s7online
