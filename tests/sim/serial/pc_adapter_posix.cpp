/*
 * Runs the adapter on a thread of its own, which reads the terminal, steps through the STX/DLE
 * handshake byte by byte, and exchanges whole telegrams with the MpiBus. Answers pass through
 * queue(), which frames them and applies planned faults, into the outbox, and leave through
 * transmit(). The mutex guards the state shared with the test's thread, whose calls first settle()
 * and then take it. Faults are keyed by running counters, so each hits one particular telegram,
 * transmission, grant or acknowledge and is then used up.
 */
#include <algorithm>
#include <numeric>

#include "sim/serial/pc_adapter.h"

namespace tq4::sim {
namespace {

constexpr std::uint8_t STX = 0x02;
constexpr std::uint8_t ETX = 0x03;
constexpr std::uint8_t DLE = 0x10;

std::uint8_t xorOf(View bytes) {
  return std::accumulate(bytes.begin(), bytes.end(), std::uint8_t{0}, std::bit_xor<std::uint8_t>{});
}

// DLE is doubled in the data so that DLE ETX can mark the end, and the check byte covers the
// doubled bytes and that end as well. The telegram 01 becomes 01 10 03 12, and 10 becomes 10 10 10
// 03 13.
Buffer frameOf(View telegram) {
  Builder frame;
  for (const std::uint8_t byte : telegram) {
    frame.padTo(frame.size() + (byte == DLE ? 2 : 1), byte);
  }
  frame.bytes({DLE, ETX});
  return frame.byte(xorOf(frame));
}

// None until the check byte has come.
std::optional<Buffer> telegramIn(View frame) {
  Buffer telegram;
  // The bound demands one byte behind the ETX: 01 10 03 yields nothing yet, 01 10 03 12 yields 01.
  // A single DLE before another byte is lost here, which takeFramed() notices when it compares
  // frames.
  for (std::size_t at = 0; at + 2 < frame.size(); ++at) {
    if (frame[at] == DLE && frame[++at] == ETX) {
      return telegram;
    }
    telegram.push_back(frame[at]);
  }
  return std::nullopt;
}

}  // namespace

PcAdapter::PcAdapter(Cpu& cpu, const std::string& portName)
    : isCable_{portName == "USB"}, terminal_{portName}, bus_{cpu} {
  bus_.joined = isCable_;
  // The thread starts last, when all that it uses is ready.
  thread_ = std::thread{[this] { run(); }};
}

PcAdapter::~PcAdapter() {
  stopping_ = true;
  // The thread uses the other members, so it has to end before they are destroyed.
  thread_.join();
}

void PcAdapter::run() {
  while (!stopping_) {
    // Read without the lock, so that the test's thread can get in while the adapter waits for
    // input.
    const Buffer input = terminal_.read();
    const std::lock_guard lock{mutex_};
    // After the grant, the cable takes whatever one read returns as the whole telegram.
    if (isCable_ && state_ == State::Receiving && !input.empty()) {
      log('>', input);
      serve(input);
    } else {
      for (const std::uint8_t byte : input) {
        log('>', {&byte, 1});
        take(byte);
      }
    }
    // The bus is asked only when nothing waits, so its answers to the PC go out first.
    if (state_ == State::Idle && outbox_.empty()) {
      queue(bus_.poll());
    }
    if (state_ == State::Idle && !outbox_.empty()) {
      transmit(Buffer(outbox_.front().announcements, STX));
      state_ = State::Announced;
    }
    // Counted after the round's work, for settle(). A round without input counts even while an
    // announced telegram still waits for its grant.
    idleRounds_ += input.empty() ? 1 : 0;
  }
}

void PcAdapter::take(std::uint8_t byte) {
  if (state_ == State::Announced) {
    if (byte == DLE) {
      const Framed& next = outbox_.front();
      transmit(next.frame, next.segmentSize);
      if (next.sentAgain) {
        // The copy leaves sentAgain at false, so the telegram is repeated just once. It must be
        // made before pop_front() destroys `next`.
        unheededAcknowledge_ = Framed{.frame = next.frame, .segmentSize = next.segmentSize};
      }
      outbox_.pop_front();
      state_ = State::Sent;
    } else if (byte == STX) {
      transmit({&STX, 1});
    }
  } else if (state_ == State::Receiving && (!incoming_.empty() || (byte != STX && byte != DLE))) {
    takeFramed(byte);
  } else if (byte == STX) {
    // No telegram begins with STX or DLE, so here the PC starts over, whatever it left unfinished.
    const auto odd = oddGrants_.extract(grants_++);
    transmit({odd ? &odd.mapped() : &DLE, 1});
    state_ = State::Receiving;
  } else {
    // This is also where the PC's DLE for a frame ends up, which frees the line for the next
    // announcement.
    state_ = State::Idle;
  }
}

void PcAdapter::takeFramed(std::uint8_t byte) {
  incoming_.push_back(byte);
  if (const std::optional<Buffer> telegram = telegramIn(incoming_)) {
    // Framing the telegram anew checks the check byte and the doubling in one comparison. The
    // buffer is emptied either way, and a bad frame gets no DLE.
    if (std::exchange(incoming_, {}) == frameOf(*telegram)) {
      serve(*telegram);
    } else {
      bus_.objections.emplace_back("a bad frame");
      state_ = State::Idle;
    }
  }
}

void PcAdapter::serve(const Buffer& telegram) {
  if (logging_) {
    telegrams_.push_back(telegram);
  }
  const bool acknowledge = MpiBus::isFinalAcknowledge(telegram);
  // The counter moves only for final acknowledges, since && skips the rest for other telegrams.
  const bool dleLost = acknowledge && unansweredAcknowledges_.erase(acknowledges_++) != 0;
  if (!dleLost) {
    transmit({&DLE, 1});
  }
  state_ = State::Idle;
  // The bus does not hear of this first acknowledge and still waits for one, which the repeated
  // telegram brings. Any other telegram from the PC cancels the repetition.
  if (std::optional<Framed> again = std::exchange(unheededAcknowledge_, std::nullopt); again && acknowledge) {
    outbox_.push_front(*std::move(again));
    return;
  }
  try {
    queue(bus_.receive(telegram));
  } catch (const std::logic_error& objection) {
    bus_.objections.emplace_back(objection.what());
  }
}

void PcAdapter::queue(const std::vector<Outgoing>& telegrams) {
  for (Outgoing next : telegrams) {
    // The count includes telegrams that a trap empties, but not those put in front.
    const auto node = traps_.extract(telegramsQueued_++);
    const Trap trap = node ? node.mapped() : Trap{};
    if (!trap.inFront.empty()) {
      outbox_.push_back({.frame = frameOf(trap.inFront)});
    }
    if (trap.telegram) {
      // This change comes before framing, so the check byte fits it. Changes to the frame come
      // afterwards and can make it wrong.
      trap.telegram(next.pdu);
    }
    if (next.pdu.empty()) {
      continue;
    }
    Framed framed{.frame = frameOf(next.pdu),
                  .segmentSize = next.segmentSize,
                  .announcements = std::max(trap.line.announcements, next.announcements),
                  .sentAgain = trap.line.sentAgain || next.sentAgain};
    for (const Rewrite& change : {next.rewriteFrame, trap.frame, trap.line.rewriteFrame}) {
      if (change) {
        change(framed.frame);
      }
    }
    outbox_.push_back(std::move(framed));
  }
}

void PcAdapter::transmit(View bytes, std::size_t segmentSize) {
  // Lost transmissions are neither logged nor counted, so planned changes wait for the line to be
  // mended.
  if (transmissionsLeft_ == 0U) {
    return;
  }
  if (transmissionsLeft_) {
    --*transmissionsLeft_;
  }
  // Declared out here because `bytes` may refer to it until the last write.
  Buffer changed;
  if (const auto trap = transmissionTraps_.extract(transmissions_++)) {
    changed = copyOf(bytes);
    trap.mapped()(changed);
    bytes = changed;
  }
  log('<', bytes);
  // Ten bytes in segments of four go out as 4, 4 and 2, with a pause after the first two. Size
  // zero means all at once.
  for (; segmentSize != 0 && bytes.size() > segmentSize; bytes = bytes.subspan(segmentSize)) {
    terminal_.write(bytes.first(segmentSize));
    std::this_thread::sleep_for(std::chrono::microseconds{200});
  }
  terminal_.write(bytes);
}

void PcAdapter::log(char direction, View bytes) {
  constexpr std::string_view kDigits = "0123456789ABCDEF";
  if (!logging_) {
    return;
  }
  if (transcript_.empty() || transcript_.back().front() != direction) {
    transcript_.emplace_back(1, direction);
  }
  for (const std::uint8_t byte : bytes) {
    transcript_.back() += {' ', kDigits[byte / 16U], kDigits[byte % 16U]};
  }
}

// The round that is under way may have begun before the PC's last byte.
void PcAdapter::settle() {
  // The unsigned difference stays right when the counter wraps around. Never call this with the
  // mutex held: run() needs it to finish a round.
  for (const unsigned start = idleRounds_; idleRounds_ - start < 2;) {
    std::this_thread::sleep_for(std::chrono::microseconds{200});
  }
}

void PcAdapter::rewriteTelegram(std::size_t skip, Rewrite change) {
  // with() settles first, so `skip` counts from the answers to all that the PC has sent. With 7
  // queued, a skip of 2 aims at number 9. Different changes for the same telegram add up in one
  // Trap.
  with([&](MpiBus&) { traps_[telegramsQueued_ + skip].telegram = std::move(change); });
}

void PcAdapter::rewriteFrame(std::size_t skip, Rewrite change) {
  with([&](MpiBus&) { traps_[telegramsQueued_ + skip].frame = std::move(change); });
}

void PcAdapter::insertTelegram(std::size_t skip, Buffer telegram) {
  with([&](MpiBus&) { traps_[telegramsQueued_ + skip].inFront = std::move(telegram); });
}

void PcAdapter::inject(std::size_t skip, LineFault fault) {
  with([&](MpiBus&) { traps_[telegramsQueued_ + skip].line = std::move(fault); });
}

void PcAdapter::rewriteTransmission(std::size_t skip, Rewrite change) {
  with([&](MpiBus&) { transmissionTraps_[transmissions_ + skip] = std::move(change); });
}

void PcAdapter::loseOutputAfter(std::optional<std::size_t> transmissions) {
  with([&](MpiBus&) { transmissionsLeft_ = transmissions; });
}

void PcAdapter::grantWith(std::size_t skip, std::uint8_t byte) {
  with([&](MpiBus&) { oddGrants_[grants_ + skip] = byte; });
}

void PcAdapter::loseDleForAcknowledge(std::size_t skip) {
  with([&](MpiBus&) { unansweredAcknowledges_.insert(acknowledges_ + skip); });
}

std::vector<Buffer> PcAdapter::telegrams() {
  return with([this](MpiBus&) { return telegrams_; });
}

std::vector<std::string> PcAdapter::transcript() {
  return with([this](MpiBus&) { return transcript_; });
}

void PcAdapter::clearLog() {
  // Settling first keeps bytes still under way out of the new log.
  with([this](MpiBus&) {
    telegrams_.clear();
    transcript_.clear();
  });
}

}  // namespace tq4::sim
