// A NetLink, and the CPU's end of the MPI connection through it: it numbers its telegrams, and sends the next one only
// when the last has been acknowledged, or a new job shows that it never will be (unless told to be less patient).
#include "sim/gateway/client.h"

namespace tq4::sim {
namespace {

constexpr std::size_t kNumberAt = 3;
constexpr std::size_t kOpcodeAt = 6;
constexpr std::size_t kPayloadAt = 8;
// The payload of a data request has five bytes before its telegram; the confirmation returns just
// these.
constexpr std::size_t kTelegramAt = 13;

// That of the acknowledge message.
constexpr std::uint8_t kNoOpcode = 0;
constexpr std::uint8_t kDataRequest = 0x82;
constexpr std::uint8_t kStationList = 0x96;
constexpr std::uint8_t kOpenSap = 0x97;
constexpr std::uint8_t kCloseSap = 0x9A;

constexpr std::uint8_t kData = 0xF1;
constexpr std::uint8_t kAcknowledge = 0xB0;
constexpr std::uint8_t kSapOfCpu = 0x12;

// handle() sorts messages by opcode, and take() sorts the telegrams in data requests by their
// first byte. Jobs go to the session; what it returns, at once or on a later poll(), goes through
// forward(), which numbers it and holds it back as the pace demands.
class NetLinkClient : public Client {
  using Pace = Gateway::Knobs::Pace;

 public:
  using Client::Client;

  void handle(View message) override {
    switch (message[kOpcodeAt]) {
      case kOpenSap: {
        const std::uint8_t sap = byteAt(message, kPayloadAt);
        const bool busy = gateway_.with([&](Gateway::Knobs& knobs) { return knobs.busySaps.contains(sap); });
        reply(message, Builder{}.byte(sap).byte(busy ? 1 : 0));
        break;
      }
      case kCloseSap: reply(message, Builder{}.byte(byteAt(message, kPayloadAt)).byte(0)); break;
      case kStationList: reply(message, Builder{}.padTo(6).byte(128).byte(0).append(stationList())); break;
      case kDataRequest: {
        // Kept because indicate() also sends when no request is at hand, as after a poll().
        addresses_ = copyOf(slice(message, kPayloadAt, 3));
        const View telegram = from(message, kTelegramAt);
        const auto confirm = [&] { reply(message, slice(message, kPayloadAt, kTelegramAt - kPayloadAt)); };
        if (byteAt(telegram, 0) == kAcknowledge &&
            gateway_.with([](Gateway::Knobs& knobs) { return knobs.aheadOfConfirmation; })) {
          take(telegram);
          confirm();
        } else {
          confirm();
          take(telegram);
        }
        break;
      }
      case kNoOpcode: break;
      default: send(gateway_.with([&](Gateway::Knobs& knobs) { return knobs.netLink.answer(message); }));
    }
  }

 private:
  static Buffer messageOf(std::uint8_t number, std::uint8_t opcode, View payload) {
    // The length is one byte, so a payload may have at most 255. With the head of 8 this is the
    // size that takeMessage() expects.
    return Builder{}.bytes({0xFF, 0x07}).byte(payload.size()).bytes({number, opcode, 0, 0, 0}).append(payload);
  }

  void reply(View request, View payload) { send(messageOf(request[kNumberAt], request[kOpcodeAt], payload)); }

  void indicate(View telegram, const Outgoing& faults = {}) {
    // Number and opcode are 0, as this answers no request. The telegram stands at 7 in the
    // payload, behind its length, and not at 5 as in a request.
    send(messageOf(0, 0, Builder{}.append(addresses_).padTo(6).byte(telegram.size()).append(telegram)), faults);
  }

  void take(View telegram) {
    switch (byteAt(telegram, 0)) {
      case mpi::kConnect:
        // A connect request on a live connection starts afresh: old session, queue and numbering
        // all go.
        endConnection();
        session_.emplace(cpu_);
        // The reply tells the PC this SAP, and takeJob() turns away jobs that do not name it.
        addresses_[1] = kSapOfCpu;
        indicate(Builder{}.byte(mpi::kConnected).append(from(telegram, 1)));
        break;
      case mpi::kDisconnect:
        endConnection();
        indicate(Buffer{mpi::kDisconnected});
        break;
      case mpi::kConfirm: indicate(telegram); break;
      case kAcknowledge:
        // An empty `unacknowledged_` equals no number, so a stray acknowledge lets nothing go
        // unless the pace takes any.
        if (byteAt(telegram, 2) == unacknowledged_ || pace() == Pace::AfterAnyAcknowledge) {
          unacknowledged_.reset();
          // Adds nothing to the queue, but lets the next telegram out.
          forward({});
        }
        break;
      case kData: takeJob(telegram); break;
      default: indicate(Buffer{mpi::kDisconnect});
    }
  }

  void takeJob(View telegram) {
    const bool refused = gateway_.with([](Gateway::Knobs& knobs) { return knobs.refusedJobs-- > 0; });
    if (refused || !session_ || addresses_[1] != kSapOfCpu) {
      indicate(Buffer{mpi::kDisconnect});
      return;
    }
    // The job's own number goes back, ahead of any answer to it.
    indicate(Buffer{kAcknowledge, 0x01, byteAt(telegram, 1)});
    unacknowledged_.reset();
    forward(session_->receive(from(telegram, 2)));
  }

  void forward(std::vector<Outgoing> due) override {
    // New telegrams join at the end, so those held back earlier still leave first.
    waiting_.insert(waiting_.end(), due.begin(), due.end());
    const bool atOnce = pace() == Pace::AtOnce;
    // With two telegrams due and none unacknowledged, the first goes out and sets
    // `unacknowledged_`, which ends the loop; the second waits for the acknowledge. Pace::AtOnce
    // empties the queue, and only the last number is then remembered.
    while (!waiting_.empty() && (!unacknowledged_ || atOnce)) {
      indicate(Builder{}.bytes({kData, number_}).append(waiting_.front().pdu), waiting_.front());
      waiting_.pop_front();
      unacknowledged_ = number_;
      // Runs 0, 1, ..., 255, 1: number 0 occurs only at the start of a connection.
      number_ = static_cast<std::uint8_t>(number_ % 255 + 1);
    }
  }

  Pace pace() {
    return gateway_.with([](Gateway::Knobs& knobs) { return knobs.pace; });
  }

  // Leaves `addresses_` alone, since the reply to a disconnect is sent after this and still needs
  // them.
  void endConnection() {
    session_.reset();
    waiting_.clear();
    unacknowledged_.reset();
    number_ = 0;
  }

  // Both SAPs and the station.
  Buffer addresses_;
  std::deque<Outgoing> waiting_;
  std::optional<std::uint8_t> unacknowledged_;
  std::uint8_t number_ = 0;
};

}  // namespace

std::unique_ptr<Client> netLinkClient(Gateway& gateway, Cpu& cpu, TcpPeer& peer) {
  return std::make_unique<NetLinkClient>(gateway, cpu, peer);
}

}  // namespace tq4::sim
