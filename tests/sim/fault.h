// The ways in which the simulated CPU misbehaves on demand; see Cpu::inject().
#pragma once

#include <chrono>
#include <functional>
#include <utility>

#include "sim/buffer.h"

namespace tq4::sim {

using Rewrite = std::function<void(Buffer&)>;
using PduPredicate = std::function<bool(View pdu)>;

// What happens to one PDU on its way out. PDUs keep their order: those behind a late one wait for it.
struct Fault {
  enum class Delivery {
    Sent,
    Twice,
    TwiceOnRelease,
    Held,
    HeldUntilNextRequest,
    HeldBehindNextAnswer,
    Dropped,
    ConnectionClosed,
    // A job of the CPU's own whose answer is lost on the way: the CPU asks again with the same job.
    AskedAgain,
    // After its delay, in one or two copies, and holding up nothing else: what a slow CPU sends for an earlier job.
    Late,
    LateTwice,
  };

  // A refused request has no effect on the CPU, and nothing follows the refusal.
  std::uint16_t errorWord = 0;
  Rewrite rewritePdu;
  Delivery delivery = Delivery::Sent;
  // Real time.
  std::chrono::milliseconds delay{0};
  // How many requests a PDU held until a request waits for.
  unsigned requests = 1;
  // A copy of the PDU, changed so, goes out in front of it.
  Rewrite copyInFront;

  // For the front, once it has put the PDU into its frame. A segment size of 0 sends the frame in one piece.
  Rewrite rewriteFrame;
  std::size_t segmentSize = 0;
  // For the PC adapter: see LineFault.
  unsigned announcements = 1;
  bool sentAgain = false;
};

namespace fault {

inline Fault refuse(std::uint16_t errorWord) { return {.errorWord = errorWord}; }
inline Fault rewrite(Rewrite change) { return {.rewritePdu = std::move(change)}; }
inline Fault setByte(std::size_t offset, std::uint8_t value) {
  return rewrite([=](Buffer& pdu) { pdu.at(offset) = value; });
}
// These two leave the lengths in the S7 header as they were.
inline Fault cutTo(std::size_t size) {
  return rewrite([=](Buffer& pdu) { pdu = copyOf(slice(pdu, 0, size < pdu.size() ? size : pdu.size())); });
}
inline Fault lengthenBy(std::size_t count) {
  return rewrite([=](Buffer& pdu) { pdu.resize(pdu.size() + count, 0xEE); });
}
inline Fault delay(std::chrono::milliseconds time) { return {.delay = time}; }
// What comes behind it may overtake it.
inline Fault late(std::chrono::milliseconds time) { return {.delivery = Fault::Delivery::Late, .delay = time}; }
inline Fault lateTwice(std::chrono::milliseconds time) {
  return {.delivery = Fault::Delivery::LateTwice, .delay = time};
}
// Until Cpu::release().
inline Fault hold() { return {.delivery = Fault::Delivery::Held}; }
// The classic late answer: it goes out just before the answer to the next request.
inline Fault holdUntilNextRequest(unsigned requests = 1) {
  return {.delivery = Fault::Delivery::HeldUntilNextRequest, .requests = requests};
}
// It goes out just behind the first answer to the next request, or the one after `requests`, and holds up nothing else.
inline Fault holdBehindNextAnswer(unsigned requests = 1) {
  return {.delivery = Fault::Delivery::HeldBehindNextAnswer, .requests = requests};
}
// For a job of the CPU's own, during a download: the CPU does not get the part that answers it, and asks again.
inline Fault askAgain() { return {.delivery = Fault::Delivery::AskedAgain}; }
// The same PDU goes out twice in a row, as from a peer that repeats itself.
inline Fault repeat() { return {.delivery = Fault::Delivery::Twice}; }
// It goes out now, and once more on Cpu::release(), as from a network that held a copy back.
inline Fault repeatOnRelease() { return {.delivery = Fault::Delivery::TwiceOnRelease}; }
// As from a CPU that first sends the telegram of another job, which the change makes of a copy.
inline Fault precededBy(Rewrite change) { return {.copyInFront = std::move(change)}; }
inline Fault drop() { return {.delivery = Fault::Delivery::Dropped}; }
inline Fault closeConnection() { return {.delivery = Fault::Delivery::ConnectionClosed}; }
inline Fault rewriteFrame(Rewrite change) { return {.rewriteFrame = std::move(change)}; }
inline Fault split(std::size_t segmentSize) { return {.segmentSize = segmentSize}; }

}  // namespace fault
}  // namespace tq4::sim
