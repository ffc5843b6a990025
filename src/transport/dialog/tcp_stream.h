#pragma once

#include <array>
#include <chrono>
#include <cstdint>
#include <string_view>

#include "core/connection.h"
#include "platform/clock.h"
#include "platform/tcp_socket.h"

namespace tq4::dialog {

// The TCP connection of a socket transport. It puts frames together from whatever segments they come in, traces them
// and counts them as signs of life. A frame that is not whole in time stays, so a later wait finds its start.
class TcpStream {
 public:
  // What a transport answers for each way in which opening can fail.
  struct OpenCodes {
    int noSocket;
    int bindFailed;
    int notNonBlocking;
    int waitFailed;
    int noDelayRefused;
  };

  // From the network card that the connection names. 0 does not yet mean that the peer is there.
  int open(const TMPI_V2Class& connection, std::string_view ipText, std::uint16_t port, const OpenCodes& codes);
  void close();
  [[nodiscard]] bool isOpen() const { return socket_.isOpen(); }

  bool send(TMPI_V2Class& connection, Bytes frame, std::chrono::microseconds timeout, Secret secret = {});

  static constexpr std::size_t kCapacity = 2048;
  // Waits until pending() holds at least `count` bytes, at most kCapacity.
  platform::IoStatus fill(std::size_t count, const platform::Deadline& deadline);
  [[nodiscard]] Bytes pending() const { return Bytes{buffer_}.subspan(begin_, end_ - begin_); }
  // The first `count` pending bytes, as one frame. They stay valid until the next fill().
  MutableBytes take(TMPI_V2Class& connection, std::size_t count, Secret secret = {});

 private:
  platform::TcpSocket socket_;
  std::array<std::uint8_t, kCapacity> buffer_{};
  std::size_t begin_ = 0;
  std::size_t end_ = 0;
};

}  // namespace tq4::dialog
