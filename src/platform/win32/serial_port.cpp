#include "platform/serial_port.h"

#include <windows.h>

#include <optional>
#include <string>
#include <utility>

namespace tq4::platform {
namespace {

constexpr DWORD kQueueSize = 1500;
constexpr const char* kUsbCablePath =
    R"(\\.\USB#Vid_067b&Pid_2303#5&2d0eb6e9&0&1#{4d36e978-e325-11ce-bfc1-08002be10318})";

HANDLE native(std::intptr_t handle) { return reinterpret_cast<HANDLE>(handle); }

// Without a baud rate the port keeps its rate and its character format.
bool configure(HANDLE handle, std::optional<std::uint32_t> baudRate) {
  DCB settings{.DCBlength = sizeof(DCB)};
  ::GetCommState(handle, &settings);
  if (baudRate) {
    settings.BaudRate = *baudRate;
    settings.ByteSize = 8;
    settings.Parity = ODDPARITY;
    settings.StopBits = ONESTOPBIT;
  }
  if (!::SetupComm(handle, kQueueSize, kQueueSize) || !::SetCommState(handle, &settings)) {
    return false;
  }
  // With these two at their maximum a read ends as soon as there is a byte.
  COMMTIMEOUTS timeouts{.ReadIntervalTimeout = MAXDWORD,
                        .ReadTotalTimeoutMultiplier = MAXDWORD,
                        .ReadTotalTimeoutConstant = static_cast<DWORD>(SerialPort::kReadWait.count())};
  ::SetCommTimeouts(handle, &timeouts);
  ::PurgeComm(handle, PURGE_RXCLEAR | PURGE_TXCLEAR);
  return true;
}

SerialPort openDevice(const std::string& path, std::optional<std::uint32_t> baudRate) {
  const HANDLE handle = ::CreateFileA(path.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                                      FILE_FLAG_OVERLAPPED, nullptr);
  SerialPort port{reinterpret_cast<std::intptr_t>(handle)};
  if (port.isOpen() && !configure(handle, baudRate)) {
    port.close();
  }
  return port;
}

}  // namespace

SerialPort SerialPort::openCom(unsigned number, std::uint32_t baudRate) {
  return openDevice((number < 10 ? "COM" : R"(\\.\COM)") + std::to_string(number), baudRate);
}

SerialPort SerialPort::openUsbCable() { return openDevice(kUsbCablePath, std::nullopt); }

bool SerialPort::close() { return !isOpen() || ::CloseHandle(native(std::exchange(handle_, kNoHandle))); }

// Only one operation is under way at a time, so the port's own handle can signal its end. Some drivers report a
// read that found nothing as ERROR_TIMEOUT.
SerialPort::Read SerialPort::read() const {
  OVERLAPPED operation{};
  std::uint8_t byte = 0;
  DWORD count = 0;
  if (!::ReadFile(native(handle_), &byte, 1, &count, &operation)) {
    switch (const DWORD error = ::GetLastError()) {
      case ERROR_IO_PENDING: break;
      case ERROR_TIMEOUT: return {Read::Nothing};
      case ERROR_IO_INCOMPLETE: return {Read::Incomplete};
      case ERROR_IO_DEVICE: return {Read::DeviceFailed};
      default: return {.status = Read::Failed, .systemError = static_cast<int>(error)};
    }
    if (!::GetOverlappedResult(native(handle_), &operation, &count, TRUE)) {
      return {::GetLastError() == ERROR_TIMEOUT ? Read::Nothing : Read::WaitFailed};
    }
  }
  return {count == 1 ? Read::Byte : Read::Nothing, byte};
}

bool SerialPort::write(std::span<const std::uint8_t> bytes) const {
  OVERLAPPED operation{};
  DWORD count = 0;
  const bool ended =
      ::WriteFile(native(handle_), bytes.data(), static_cast<DWORD>(bytes.size()), &count, &operation) ||
      (::GetLastError() == ERROR_IO_PENDING && ::GetOverlappedResult(native(handle_), &operation, &count, TRUE));
  return ended && count == bytes.size();
}

void SerialPort::purge() const {
  ::PurgeComm(native(handle_), PURGE_RXABORT | PURGE_RXCLEAR | PURGE_TXABORT | PURGE_TXCLEAR);
}

}  // namespace tq4::platform
