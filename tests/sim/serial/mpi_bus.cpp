/*
 * Plays the adapter's command interface and the far end of MPI connections. Telegrams that begin
 * with 01 are commands to the adapter itself; the others belong to a channel, found by the PC's
 * reference. A channel passes a job to its Session, queues the answers, and lets poll() send one
 * of them at a time, the next only after the PC's acknowledge. A telegram out of turn throws
 * std::invalid_argument, which the caller has to catch, while a wrong job number is merely noted
 * in objections.
 */
#include "sim/serial/mpi_bus.h"

#include <algorithm>

namespace tq4::sim {
namespace {

constexpr std::uint8_t kOwnReference = 0x14;
// A telegram has the receiver's reference at 2 and the sender's at 3. The PC's own is therefore
// read from 3 here, and headFor() puts it at 2.
constexpr std::size_t kReferenceAt = 3;
constexpr std::size_t kCommandAt = 4;
// The five bytes of headFor() and the sequence number.
constexpr std::size_t kHeadSize = 6;

constexpr std::uint8_t kGoAhead = 0x05;
constexpr std::uint8_t kDisconnect = 0x80;
constexpr std::uint8_t kAcknowledge = 0xB0;
constexpr std::uint8_t kDisconnected = 0xC0;
constexpr std::uint8_t kConnect = 0xE0;
constexpr std::uint8_t kPart = 0xF0;
constexpr std::uint8_t kLastPart = 0xF1;

Builder headFor(std::uint8_t reference, std::uint8_t command) {
  return Builder{}.bytes({0x00, 0x0C, reference, kOwnReference, command});
}

// Zero is only ever the first.
std::uint8_t behind(std::uint8_t number) { return number == 0xFF ? 1 : static_cast<std::uint8_t>(number + 1); }

bool isUserdata(View pdu) { return pdu.size() > 1 && pdu[1] == 7; }

bool holds(View pdu, std::string_view text) {
  return std::search(pdu.begin(), pdu.end(), text.begin(), text.end()) != pdu.end();
}

bool reportsSuccess(View answer) {
  // An answer too short to hold the error word counts as a failure.
  const std::size_t errorAt = isUserdata(answer) ? 20 : 10;
  return answer.size() >= errorAt + 2 && wordAt(answer, errorAt) == 0;
}

}  // namespace

std::vector<Outgoing> MpiBus::receive(View telegram) {
  if (byteAt(telegram, 0) == 0x01) {
    return {{answerCommand(telegram)}};
  }
  const std::uint8_t reference = byteAt(telegram, kReferenceAt);
  switch (byteAt(telegram, kCommandAt)) {
    case kConnect: return {{connect(telegram)}};
    // This is answered even if the channel is unknown or already gone.
    case kDisconnect: channels_.erase(reference); return {{headFor(reference, kDisconnected)}};
    case kDisconnected: return {};
    default: break;
  }
  const auto channel = channels_.find(reference);
  if (channel != channels_.end() && byteAt(telegram, 2) == kOwnReference) {
    return serve(reference, channel->second, telegram);
  }
  // An acknowledge may still arrive for a channel that has been dropped; it needs no answer.
  // Anything else without a channel is told to disconnect.
  if (byteAt(telegram, kCommandAt) == kAcknowledge) {
    return {};
  }
  return {{headFor(reference, kDisconnect)}};
}

bool MpiBus::isFinalAcknowledge(View telegram) {
  return telegram.size() > kCommandAt && wordAt(telegram, 0) == 0x000C && telegram[kCommandAt] == kAcknowledge;
}

Buffer MpiBus::answerCommand(View telegram) {
  constexpr std::uint8_t kAbsent = 0x10;
  constexpr std::uint8_t kActive = 0x30;
  constexpr std::size_t kStations = 127;

  Builder answer;
  answer.bytes({0x01, byteAt(telegram, 1), 0x20});
  switch (byteAt(telegram, 1)) {
    case 0x03:
      channels_.clear();
      // Joining fails if the PC claims the CPU's address or if its highest address lies below it.
      // With the CPU at 2, byte 16 = 2 gives E=0315, byte 17 = 1 gives E=0314, and 0 with 31
      // joins.
      joined = byteAt(telegram, 16) != cpuAddress && byteAt(telegram, 17) >= cpuAddress;
      return answer.text(joined ? "V05.10" : byteAt(telegram, 16) == cpuAddress ? "E=0315" : "E=0314");
    case 0x04:
      channels_.clear();
      joined = false;
      return answer;
    case 0x07: {
      Buffer stations(kStations, kAbsent);
      // The list has one byte for each address from 0 to 126; at() throws for a CPU address beyond
      // that.
      stations.at(cpuAddress) = listsWithoutCpu > 0 ? kAbsent : kActive;
      listsWithoutCpu = std::max(listsWithoutCpu - 1, 0);
      return answer.bytes({0x00, 0x00, 0x00}).append(stations);
    }
    case 0x08: return answer.bytes({0x00, 0x00, cpuAddress, highestAddress});
    default: throw std::invalid_argument{"an unknown command"};
  }
}

Buffer MpiBus::connect(View telegram) {
  const std::uint8_t reference = byteAt(telegram, kReferenceAt);
  // try_emplace() would keep an existing channel, with its old numbers and waiting telegrams.
  channels_.erase(reference);
  if (!joined || byteAt(telegram, 17) != cpuAddress) {
    return headFor(reference, kDisconnect);
  }
  channels_.try_emplace(reference, cpu_);
  return headFor(reference, 0xD0).bytes({0x04, 0x00, 0x80, 0x01, 0x06, 0x00, 0x02, 0x00, 0x01, 0x02, cpuAddress, 1, 0});
}

std::vector<Outgoing> MpiBus::serve(std::uint8_t reference, Channel& channel, View telegram) {
  const std::uint8_t command = byteAt(telegram, kCommandAt);
  // The first go-ahead completes the connection and is returned. Later ones acknowledge a part and
  // are handled below.
  if (command == kGoAhead && !std::exchange(channel.confirmed, true)) {
    return {{headFor(reference, kGoAhead).byte(1)}};
  }
  if (command == kLastPart) {
    // The channel itself stays after a refusal, until the PC disconnects or connects again.
    if (!channel.confirmed || jobsToRefuse > 0) {
      jobsToRefuse = std::max(jobsToRefuse - 1, 0);
      return {{headFor(reference, kDisconnect)}};
    }
    takeJob(channel, telegram);
    return {{headFor(reference, kAcknowledge).byte(1).byte(*channel.lastJobNumber)}};
  }

  // A go-ahead acknowledges a part, an acknowledge with our number the last part. With nothing on
  // its way the optional is empty, equals neither, and the telegram is not due.
  const bool due = command == kGoAhead
                       ? channel.unacknowledgedCommand == kPart
                       : channel.unacknowledgedCommand == kLastPart && byteAt(telegram, 6) == channel.ownNumber;
  if (!due) {
    throw std::invalid_argument{"an acknowledge that is not due"};
  }
  channel.unacknowledgedCommand.reset();
  // The number moves on with the acknowledge, not with the sending, so a telegram given up can
  // leave its number to the next.
  channel.ownNumber = behind(channel.ownNumber);
  if (channel.ending == Ending::NewParameters) {
    adoptParameters();
  }
  if (channel.ending != Ending::None) {
    // The close waits in the queue like a telegram, so poll() sends it after whatever is still in
    // front.
    channel.waiting.push_back({.closeConnection = true});
  }
  return {};
}

// After a failure the PC uses its number again. It has then given up what it did not acknowledge, and so do we.
void MpiBus::takeJob(Channel& channel, View telegram) {
  const std::uint8_t number = byteAt(telegram, kCommandAt + 1);
  // After 4, both 4 and 5 are accepted; after FF, both FF and 1. The first job must have 0. An
  // objection does not keep the job from being served.
  if (number != channel.lastJobNumber && number != (channel.lastJobNumber ? behind(*channel.lastJobNumber) : 0)) {
    objections.push_back("job number " + std::to_string(number) + " is not due");
  }
  channel.lastJobNumber = number;
  if (channel.unacknowledgedCommand && !givesNumberAgain) {
    channel.ownNumber = behind(channel.ownNumber);
  }
  // If a part was given up, the rest of its answer goes too. With F0 on its way and F0, F1, F1
  // waiting, the first two are dropped and the last F1, a separate telegram, stays. The queue
  // cannot run dry here, as queue() adds all parts of an answer together.
  for (auto& command = channel.unacknowledgedCommand; command == kPart; channel.waiting.pop_front()) {
    command = channel.waiting.front().pdu.front();
  }
  channel.unacknowledgedCommand.reset();

  const View pdu = from(telegram, kHeadSize);
  const std::vector<Outgoing> answers = channel.session.receive(pdu);
  channel.ending = Ending::None;
  // The ending is only noted here and takes effect in serve(), so that the PC still gets the
  // answer over this connection.
  if (answers.size() == 1 && reportsSuccess(answers.front().pdu)) {
    if (isUserdata(pdu) && wordAt(pdu, 15) == 0x410C) {
      channel.ending = Ending::MemoryReset;
    } else if (holds(pdu, "0B00000P\x05_INSE")) {
      channel.ending = Ending::NewParameters;
    }
  }
  queue(channel, answers);
}

void MpiBus::queue(Channel& channel, const std::vector<Outgoing>& fromCpu) const {
  for (const Outgoing& outgoing : fromCpu) {
    View rest = outgoing.pdu;
    Outgoing part = outgoing;
    do {
      // With partSize 200, userdata of 450 bytes becomes F0 with 200, F0 with 200 and F1 with 50.
      // partSize must be above zero, or the loop would not advance.
      const std::size_t size = isUserdata(outgoing.pdu) ? std::min(partSize, rest.size()) : rest.size();
      part.pdu = Builder{}.byte(size < rest.size() ? kPart : kLastPart).append(rest.first(size));
      // The first part takes along the other settings of the Outgoing, such as its faults; the
      // later parts start from defaults.
      channel.waiting.push_back(std::exchange(part, {}));
      rest = rest.subspan(size);
    } while (!rest.empty());
  }
}

std::vector<Outgoing> MpiBus::poll() {
  for (auto& [reference, channel] : channels_) {
    queue(channel, channel.session.poll());
    if (channel.unacknowledgedCommand || channel.waiting.empty()) {
      continue;
    }
    Outgoing next = channel.waiting.front();
    channel.waiting.pop_front();
    if (next.closeConnection) {
      next = {headFor(reference, kDisconnect)};
      // The key is copied because `reference` lies inside the element being erased. The return
      // below leaves the loop before its iterator is used again.
      channels_.erase(std::uint8_t{reference});
    } else {
      channel.unacknowledgedCommand = next.pdu.front();
      // The command in front of the PDU moves into the head, and the number takes its place before
      // the data.
      next.pdu = headFor(reference, next.pdu.front()).byte(channel.ownNumber).append(from(next.pdu, 1));
    }
    return {next};
  }
  return {};
}

// Behind the block's head stand records that begin with their length; 1C 03 is that of the MPI interface.
void MpiBus::adoptParameters() {
  const Buffer image = cpu_.block({BlockType::SDB, 0}).value_or(Buffer{});
  // A record of length zero ends the search, which could not move on from it. Without the block or
  // the record both addresses stay as they are.
  for (std::size_t at = 36; at + 10 <= image.size() && image[at] != 0; at += image[at]) {
    if (wordAt(image, at) == 0x1C03) {
      highestAddress = image[at + 8];
      cpuAddress = image[at + 9];
      return;
    }
  }
}

}  // namespace tq4::sim
