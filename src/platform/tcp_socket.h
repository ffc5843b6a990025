// An IPv4 TCP client socket on which no call waits longer than it is told to.
#pragma once

#include <array>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <span>

namespace tq4::platform {

// The octets in the order of the dotted text; all zero means any address.
using Ipv4Address = std::array<std::uint8_t, 4>;

enum class IoStatus {
  Done,
  TimedOut,
  Closed,  // by the peer
  Failed,  // also on a socket that is not open
};

struct IoResult {
  IoStatus status;
  std::size_t count;  // bytes moved; a send may have moved some although it is not Done
};

class TcpSocket {
 public:
  enum class OpenResult { Open, NoSocket, BindFailed, NotNonBlocking, WaitFailed, NoDelayRefused };

  TcpSocket() = default;
  TcpSocket(TcpSocket&& other) noexcept;
  TcpSocket& operator=(TcpSocket&& other) noexcept;
  ~TcpSocket();

  // Binds to `local`, starts connecting and waits a millisecond for it. A connect that is refused or still under way
  // counts as Open; the first send tells. Closes the previous socket first, and the new one on failure.
  OpenResult open(const Ipv4Address& local, const Ipv4Address& remote, std::uint16_t port);
  // Shuts the sending direction down and closes. Does nothing when not open.
  void close();
  [[nodiscard]] bool isOpen() const { return handle_ != kNoHandle; }

  // Sends all the bytes at once, and waits only when the socket would block.
  IoResult send(std::span<const std::uint8_t> bytes, std::chrono::microseconds timeout);
  // Waits until bytes are there and takes as many as fit: at least one when Done.
  IoResult receive(std::span<std::uint8_t> buffer, std::chrono::microseconds timeout);

 private:
  static constexpr std::chrono::milliseconds kConnectWait{1};
  static constexpr std::intptr_t kNoHandle = -1;

  OpenResult startConnecting(const Ipv4Address& local, const Ipv4Address& remote, std::uint16_t port);

  std::intptr_t handle_ = kNoHandle;
};

// Once when the library is loaded and once when it is unloaded. A failed start beeps and is otherwise ignored.
void startNetwork();
void stopNetwork();

}  // namespace tq4::platform
