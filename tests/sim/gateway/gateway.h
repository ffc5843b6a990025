// A NetLink or NetLink PRO on the bus of the CPU.
#pragma once

#include <optional>
#include <set>

#include "sim/gateway/management.h"
#include "sim/net/tcp_server.h"

namespace tq4::sim {

// Listens on the model's standard port, at a loopback address of its own. The CPU accepts every connect request,
// whatever station, slot or route it names.
class Gateway {
 public:
  enum class Model { NetLink, NetLinkPro };

  struct Knobs {
    std::set<std::uint8_t> stations{2};
    // That many station lists show none of them.
    int emptyLists = 0;
    // Every message leaves in two segments, cut at another place each time.
    bool split = false;
    // Sees every message on its way out, and may change it. An emptied one is not sent.
    Rewrite tamper;
    // Goes out as soon as a connection is idle.
    Buffer unasked;

    // NetLink: the SAPs that other PCs hold, and how many jobs are refused before they reach the CPU.
    std::set<std::uint8_t> busySaps;
    int refusedJobs = 0;
    // NetLink: when the CPU sends its next telegram. Once the PC has acknowledged the last, as it should; as soon as
    // the PC acknowledges any; or without waiting at all.
    enum class Pace { AfterItsAcknowledge, AfterAnyAcknowledge, AtOnce };
    Pace pace = Pace::AfterItsAcknowledge;
    // NetLink: a telegram that an acknowledge lets go reaches the PC ahead of the gateway's confirmation of that
    // acknowledge.
    bool aheadOfConfirmation = false;

    // What the management messages of each model read and change.
    NetLinkSettings netLink;
    NetLinkProSettings netLinkPro;
  };

  Gateway(Cpu& cpu, Model model);

  [[nodiscard]] const std::string& address() const { return tcp_->address(); }
  TcpServer& tcp() { return *tcp_; }

  // gateway.with([](Gateway::Knobs& knobs) { knobs.split = true; });
  template <typename Action>
  auto with(Action action) {
    const std::lock_guard lock{mutex_};
    return action(knobs_);
  }
  // Changes the message that goes out after `skip` others.
  void rewriteMessage(std::size_t skip, Rewrite change);

  // Whole messages from clients since the last tcp().clearTraffic().
  std::vector<Buffer> messages();

 private:
  std::optional<Buffer> takeMessage(Buffer& input) const;
  void serve(TcpPeer& peer);

  Cpu& cpu_;
  Model model_;
  std::mutex mutex_;
  Knobs knobs_;
  std::optional<TcpServer> tcp_;
};

}  // namespace tq4::sim
