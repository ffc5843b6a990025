#include "platform/tcp_socket.h"

#include <fcntl.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <optional>

#include "platform/posix/sockets.h"

namespace tq4::platform {
namespace {

using namespace std::chrono_literals;

// A blocking recv() costs one system call where poll() and recv() cost two. Its time-out is a socket option and is
// rounded up to scheduler ticks, so it is set once, to a short first wait; poll() waits out the exact rest.
constexpr timeval kFirstWait{.tv_usec = 5000};
constexpr auto kLongestFirstWait = 20ms;

// Reading the clock can cost a system call too, so a deadline is set only once there is something to wait for.
IoStatus waitWithin(int descriptor, short event, std::optional<RealDeadline>& deadline,
                    std::chrono::microseconds timeout) {
  if (!deadline) {
    deadline.emplace(timeout);
  }
  return waitFor(descriptor, event, *deadline);
}

}  // namespace

TcpSocket::OpenResult TcpSocket::startConnecting(const Ipv4Address& local, const Ipv4Address& remote,
                                                 std::uint16_t port) {
  const int descriptor = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (descriptor < 0) {
    return OpenResult::NoSocket;
  }
  handle_ = descriptor;
  if (!bindTo(descriptor, local, 0)) {
    return OpenResult::BindFailed;
  }
  if (::fcntl(descriptor, F_SETFL, O_NONBLOCK) != 0) {
    return OpenResult::NotNonBlocking;
  }

  // Linux would take 0.0.0.0 for this very PC.
  const sockaddr_in peer = socketAddress(remote, port);
  const bool underWay = remote != Ipv4Address{} &&
                        ::connect(descriptor, reinterpret_cast<const sockaddr*>(&peer), sizeof peer) != 0 &&
                        errno == EINPROGRESS;
  if (underWay && waitFor(descriptor, POLLOUT, RealDeadline{kConnectWait}) == IoStatus::Failed) {
    return OpenResult::WaitFailed;
  }

  // From here on each call says for itself whether it may block.
  if (::setsockopt(descriptor, SOL_SOCKET, SO_RCVTIMEO, &kFirstWait, sizeof kFirstWait) != 0 ||
      ::fcntl(descriptor, F_SETFL, 0) != 0) {
    return OpenResult::NotNonBlocking;
  }
  return switchOn(descriptor, IPPROTO_TCP, TCP_NODELAY) ? OpenResult::Open : OpenResult::NoDelayRefused;
}

void TcpSocket::close() {
  if (isOpen()) {
    ::shutdown(static_cast<int>(handle_), SHUT_WR);
    ::close(static_cast<int>(handle_));
    handle_ = kNoHandle;
  }
}

IoResult TcpSocket::send(std::span<const std::uint8_t> bytes, std::chrono::microseconds timeout) {
  const int descriptor = static_cast<int>(handle_);
  std::optional<RealDeadline> deadline;
  std::size_t sent = 0;
  while (true) {
    const ssize_t count = ::send(descriptor, bytes.data() + sent, bytes.size() - sent, MSG_DONTWAIT | MSG_NOSIGNAL);
    if (count < 0 && !mayRetry()) {
      return {IoStatus::Failed, sent};
    }
    sent += std::max<ssize_t>(count, 0);
    if (sent == bytes.size()) {
      return {IoStatus::Done, sent};
    }
    if (const IoStatus status = waitWithin(descriptor, POLLOUT, deadline, timeout); status != IoStatus::Done) {
      return {status, sent};
    }
  }
}

IoResult TcpSocket::receive(std::span<std::uint8_t> buffer, std::chrono::microseconds timeout) {
  if (buffer.empty()) {
    return {IoStatus::Failed, 0};
  }
  const int descriptor = static_cast<int>(handle_);
  std::optional<RealDeadline> deadline;
  for (int flags = timeout >= kLongestFirstWait ? 0 : MSG_DONTWAIT;; flags = MSG_DONTWAIT) {
    const ssize_t count = ::recv(descriptor, buffer.data(), buffer.size(), flags);
    if (count > 0) {
      return {IoStatus::Done, static_cast<std::size_t>(count)};
    }
    if (count == 0 || errno == ECONNRESET) {
      return {IoStatus::Closed, 0};
    }
    if (flags == 0 && errno == EAGAIN) {
      timeout -= std::chrono::microseconds{kFirstWait.tv_usec};
    }
    if (const IoStatus status = mayRetry() ? waitWithin(descriptor, POLLIN, deadline, timeout) : IoStatus::Failed;
        status != IoStatus::Done) {
      return {status, 0};
    }
  }
}

}  // namespace tq4::platform
