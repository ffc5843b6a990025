// A NetLink PRO. It ignores telegrams until it has been introduced, and those that do not name its connection.
#include "sim/gateway/client.h"

namespace tq4::sim {
namespace {

constexpr std::uint8_t kManagement = 0x13;
constexpr std::uint8_t kCommand = 0x01;
constexpr std::uint8_t kIntroduce = 0x03;
constexpr std::uint8_t kLeaveBus = 0x04;
constexpr std::uint8_t kStationList = 0x07;
constexpr std::uint8_t kDone = 0x20;

constexpr std::uint8_t kConnectionChannel = 0x04;
constexpr std::uint8_t kDataChannel = 0x14;
constexpr std::size_t kTelegramAt = 5;
constexpr std::uint8_t kReferenceOfCpu = 0x12;

// handle() sorts frames by the byte behind the length: commands go to obey(), management messages
// to the settings, and the rest to take() as telegrams. Commands and management are answered
// before the introduction too.
class NetLinkProClient : public Client {
 public:
  using Client::Client;

  void handle(View frame) override {
    if (byteAt(frame, 2) == kCommand) {
      obey(byteAt(frame, 3));
    } else if (byteAt(frame, 2) == kManagement) {
      send(gateway_.with([&](Gateway::Knobs& knobs) { return knobs.netLinkPro.answer(frame); }));
    } else if (onBus_) {
      station_ = byteAt(frame, 3);
      // The three bytes at 5 hold the CPU's reference second and the PC's third; the body starts
      // at 8.
      take(byteAt(frame, 2), slice(frame, kTelegramAt, 3), from(frame, kTelegramAt + 3));
    }
  }

 private:
  void sendFrame(View payload, const Outgoing& faults = {}) {
    // The length does not count its own two bytes, just as takeMessage() reads it.
    send(Builder{}.word(payload.size()).append(payload), faults);
  }

  void answer(std::uint8_t channel, View body, const Outgoing& faults = {}) {
    // The PC's reference comes before the CPU's here, the reverse of a request.
    sendFrame(Builder{}.bytes({channel, 0x80, station_, 0x0C, referenceOfPc_, kReferenceOfCpu}).append(body), faults);
  }

  void obey(std::uint8_t command) {
    Builder reply;
    reply.bytes({kCommand, command, kDone});
    if (command == kStationList) {
      reply.padTo(6).append(stationList());
    } else if (command == kIntroduce) {
      onBus_ = true;
      reply.text("V1.00");
    } else if (command == kLeaveBus) {
      onBus_ = false;
      // After coming back to the bus, the PC has to connect again before its jobs are taken.
      session_.reset();
    }
    sendFrame(reply);
  }

  void take(std::uint8_t channel, View head, View body) {
    // Comes before the check of references, because only this telegram sets the PC's. It also
    // replaces a session that is still open.
    if (channel == kConnectionChannel && byteAt(body, 0) == mpi::kConnect) {
      session_.emplace(cpu_);
      referenceOfPc_ = head[2];
      answer(channel, Builder{}.byte(mpi::kConnected).append(from(body, 1)));
    } else if (!session_ || head[1] != kReferenceOfCpu || head[2] != referenceOfPc_) {
      // Dropped without a reply, so the PC sees silence and no refusal.
      return;
    } else if (channel == kDataChannel) {
      forward(session_->receive(body));
    } else if (byteAt(body, 0) == mpi::kDisconnect) {
      // `referenceOfPc_` outlives the session, so the reply still names the connection that ended.
      session_.reset();
      answer(channel, Buffer{mpi::kDisconnected});
    } else {
      answer(channel, Buffer{mpi::kConfirm, 0x01});
    }
  }

  void forward(std::vector<Outgoing> due) override {
    // Nothing is held back for an acknowledge, unlike in a NetLink: all that is due leaves at
    // once, each PDU with its own faults.
    for (const Outgoing& outgoing : due) {
      answer(kDataChannel, outgoing.pdu, outgoing);
    }
  }

  bool onBus_ = false;
  std::uint8_t station_ = 0;
  std::uint8_t referenceOfPc_ = 0;
};

}  // namespace

std::unique_ptr<Client> netLinkProClient(Gateway& gateway, Cpu& cpu, TcpPeer& peer) {
  return std::make_unique<NetLinkProClient>(gateway, cpu, peer);
}

}  // namespace tq4::sim
