// A TCP server on a loopback address, with a thread for each client, that records what passes.
#pragma once

#include <atomic>
#include <functional>
#include <list>
#include <mutex>
#include <thread>

#include "sim/cpu.h"

namespace tq4::sim {

struct Endpoint {
  std::string address = "127.0.0.1";
  // Zero picks a free one.
  std::uint16_t port = 0;
};

// The bytes of one send or receive call of the server.
struct Segment {
  // Counts the connections from 0.
  std::size_t connection;
  bool fromClient;
  Buffer bytes;
};

class TcpServer;

// The server's end of one connection.
class TcpPeer {
 public:
  TcpPeer(TcpServer& server, std::intptr_t socket, std::size_t number)
      : server_{server}, socket_{socket}, number_{number} {}

  // Appends what arrives within a few milliseconds, if anything. False once the connection or the server has ended.
  bool receive(Buffer& input);
  // With a segment size, in pieces that arrive one by one.
  void send(View bytes, std::size_t segmentSize = 0);
  // Sends the frame around a PDU of the CPU's, or closes the connection, as the faults on that PDU demand.
  void deliver(Buffer frame, const Outgoing& outgoing);
  // Nothing more is sent, and the next receive() is false.
  void close() { closing_ = true; }

 private:
  friend class TcpServer;

  TcpServer& server_;
  std::intptr_t socket_;
  std::size_t number_;
  std::atomic<bool> closing_{false};
  std::atomic<bool> ended_{false};
  std::atomic<unsigned> idleRounds_{0};
  std::thread thread_;
};

// Make it the last member of a front, so that its threads end before the rest goes.
class TcpServer {
 public:
  // Runs on the connection's thread, which closes the socket afterwards.
  using Serve = std::function<void(TcpPeer&)>;

  // Throws std::runtime_error when the endpoint is taken or is no loopback address.
  TcpServer(Endpoint endpoint, Serve serve);
  ~TcpServer();

  [[nodiscard]] const std::string& address() const { return endpoint_.address; }
  [[nodiscard]] std::uint16_t port() const { return endpoint_.port; }

  // Each of these first waits until the server has dealt with all that clients have sent so far.
  std::vector<Segment> traffic();
  // All bytes from clients, joined.
  Buffer received();
  void clearTraffic();
  std::size_t acceptedConnections();
  std::size_t openConnections();
  // Returns when the server has closed them.
  void closeConnections();

  void stopRecording() { recording_ = false; }

 private:
  friend class TcpPeer;

  void acceptClients();
  void settle();
  std::vector<TcpPeer*> peers();
  void record(std::size_t connection, bool fromClient, View bytes);

  Endpoint endpoint_;
  Serve serve_;
  std::intptr_t listener_;
  std::atomic<bool> stopping_{false};
  std::atomic<bool> recording_{true};
  std::atomic<unsigned> idleRounds_{0};
  std::mutex mutex_;
  std::list<TcpPeer> peers_;
  std::vector<Segment> traffic_;
  std::thread acceptor_;
};

}  // namespace tq4::sim
