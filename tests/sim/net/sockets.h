// The few differences between POSIX sockets and Winsock. For the simulator's source files only.
#pragma once

#ifdef _WIN32
#include <winsock2.h>
#include <ws2tcpip.h>
#else
#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>
#endif

#include <cerrno>
#include <chrono>
#include <cstring>
#include <string>

namespace tq4::sim::net {

#ifdef _WIN32
using Socket = SOCKET;
using IoSize = int;
constexpr Socket kNoSocket = INVALID_SOCKET;
constexpr int kSendFlags = 0;

inline void startSockets() {
  WSADATA data;
  WSAStartup(MAKEWORD(2, 2), &data);
}
inline void closeSocket(Socket socket) { closesocket(socket); }

// Why the last socket call failed, in words.
inline std::string lastFailure() {
  const int code = WSAGetLastError();
  char text[256]{};
  const DWORD length = FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr,
                                      static_cast<DWORD>(code), 0, text, sizeof text, nullptr);
  std::string reason{text, length};
  reason.erase(reason.find_last_not_of("\r\n. ") + 1);
  return reason.empty() ? "Winsock error " + std::to_string(code) : reason;
}
#else
using Socket = int;
using IoSize = std::size_t;
constexpr Socket kNoSocket = -1;
constexpr int kSendFlags = MSG_NOSIGNAL;

inline void startSockets() {}
inline void closeSocket(Socket socket) { close(socket); }

// Why the last socket call failed, in words.
inline std::string lastFailure() { return std::strerror(errno); }
#endif

inline void switchOn(Socket socket, int level, int option) {
  const int on = 1;
  setsockopt(socket, level, option, reinterpret_cast<const char*>(&on), sizeof on);
}

// For less than a second.
inline bool becomesReadable(Socket socket, std::chrono::milliseconds timeout) {
#ifdef _WIN32
  fd_set sockets;
  FD_ZERO(&sockets);
  FD_SET(socket, &sockets);
  timeval time{0, static_cast<decltype(timeval::tv_usec)>(timeout.count() * 1000)};
  return select(static_cast<int>(socket) + 1, &sockets, nullptr, nullptr, &time) > 0;
#else
  // select() knows no descriptor above 1023.
  pollfd watched{.fd = socket, .events = POLLIN};
  return poll(&watched, 1, static_cast<int>(timeout.count())) > 0;
#endif
}

}  // namespace tq4::sim::net
