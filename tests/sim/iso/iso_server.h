// The CPU's own Ethernet port: ISO-on-TCP.
#pragma once

#include "sim/net/tcp_server.h"

namespace tq4::sim {

// Confirms every connection request, whatever its TSAPs, and serves any number of connections at once.
class IsoServer {
 public:
  explicit IsoServer(Cpu& cpu, Endpoint endpoint = {});

  [[nodiscard]] const std::string& address() const { return tcp_.address(); }
  [[nodiscard]] std::uint16_t port() const { return tcp_.port(); }
  TcpServer& tcp() { return tcp_; }

  // Whole frames from clients, TPKT header included: all of them, or the connection requests only.
  std::vector<Buffer> frames();
  std::vector<Buffer> connectionRequests();

  // Changes the frame of the next connection confirm; an emptied one is not sent.
  void rewriteNextConfirm(Rewrite change);

 private:
  void serve(TcpPeer& peer);
  Buffer confirm(Buffer request);

  Cpu& cpu_;
  std::mutex mutex_;
  Rewrite rewriteConfirm_;
  TcpServer tcp_;
};

}  // namespace tq4::sim
