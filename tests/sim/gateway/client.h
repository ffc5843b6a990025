// What a gateway keeps for one TCP connection.
#pragma once

#include <memory>

#include "sim/gateway/gateway.h"

namespace tq4::sim {

class Client {
 public:
  Client(Gateway& gateway, Cpu& cpu, TcpPeer& peer) : gateway_{gateway}, cpu_{cpu}, peer_{peer} {}
  virtual ~Client() = default;

  virtual void handle(View message) = 0;
  // Passes on what the CPU has to say by now.
  void poll();

 protected:
  virtual void forward(std::vector<Outgoing> due) = 0;

  // `faults` are those of the PDU in the message.
  void send(Buffer message, const Outgoing& faults = {});
  // One character for each address from 0 to 126.
  Buffer stationList();

  Gateway& gateway_;
  Cpu& cpu_;
  std::optional<Session> session_;

 private:
  TcpPeer& peer_;
  std::size_t cuts_ = 0;
};

std::unique_ptr<Client> netLinkClient(Gateway& gateway, Cpu& cpu, TcpPeer& peer);
std::unique_ptr<Client> netLinkProClient(Gateway& gateway, Cpu& cpu, TcpPeer& peer);

// The first byte of the MPI telegrams that make and end a connection.
namespace mpi {

constexpr std::uint8_t kConnect = 0xE0;
constexpr std::uint8_t kConnected = 0xD0;
constexpr std::uint8_t kConfirm = 0x05;
constexpr std::uint8_t kDisconnect = 0x80;
constexpr std::uint8_t kDisconnected = 0xC0;

}  // namespace mpi
}  // namespace tq4::sim
