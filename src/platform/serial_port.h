// A serial port, read byte by byte.
#pragma once

#include <chrono>
#include <cstdint>
#include <span>

namespace tq4::platform {

// Only a handle: copies name the same port, and whoever opened it closes it.
class SerialPort {
 public:
  static constexpr std::chrono::milliseconds kReadWait{100};

  struct Read {
    enum Status { Byte, Nothing, Incomplete, WaitFailed, DeviceFailed, Failed };

    Status status;
    std::uint8_t byte = 0;
    int systemError = 0;  // with Failed
  };

  constexpr SerialPort() = default;
  // A HANDLE for overlapped I/O, or a non-blocking file descriptor.
  constexpr explicit SerialPort(std::intptr_t handle) : handle_{handle} {}

  // Both open for this caller alone, with empty queues; the result is not open when that fails.
  // 8 data bits, odd parity, one stop bit.
  static SerialPort openCom(unsigned number, std::uint32_t baudRate);
  // With the rate and parity that the system has set for it.
  static SerialPort openUsbCable();

  [[nodiscard]] constexpr bool isOpen() const { return handle_ != kNoHandle; }
  // False when the system refuses; the handle is forgotten all the same. True when not open.
  bool close();

  // Returns at once with a byte that is waiting, and otherwise within kReadWait.
  [[nodiscard]] Read read() const;
  // False unless all the bytes were written.
  [[nodiscard]] bool write(std::span<const std::uint8_t> bytes) const;
  // Drops what has not been read or sent yet.
  void purge() const;

  bool operator==(const SerialPort&) const = default;

 private:
  static constexpr std::intptr_t kNoHandle = -1;

  std::intptr_t handle_ = kNoHandle;
};

}  // namespace tq4::platform
