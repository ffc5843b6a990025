#include "platform/serial_port.h"

#include <fcntl.h>
#include <linux/major.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <optional>
#include <string>
#include <utility>

#include "platform/posix/sockets.h"

namespace tq4::platform {
namespace {

// A telegram leaves within a second at any rate; a port that takes longer is stuck.
constexpr std::chrono::seconds kWriteWait{5};

std::string devicePath(const std::string& name, const std::string& usualPath) {
  const char* folder = std::getenv("TQ4_DEVICES");
  struct stat status {};
  return folder != nullptr && ::stat(folder, &status) == 0 && S_ISDIR(status.st_mode) ? folder + ("/" + name)
                                                                                      : usualPath;
}

std::optional<speed_t> speedOf(std::uint32_t baudRate) {
  switch (baudRate) {
    case 1200: return B1200;
    case 2400: return B2400;
    case 4800: return B4800;
    case 9600: return B9600;
    case 19200: return B19200;
    case 38400: return B38400;
    case 57600: return B57600;
    case 115200: return B115200;
    case 230400: return B230400;
    default: return std::nullopt;
  }
}

bool isPseudoTerminal(int descriptor) {
  struct stat status {};
  return ::fstat(descriptor, &status) == 0 && major(status.st_rdev) >= UNIX98_PTY_SLAVE_MAJOR &&
         major(status.st_rdev) < UNIX98_PTY_SLAVE_MAJOR + UNIX98_PTY_MAJOR_COUNT;
}

// Without a speed the port keeps its rate and its character format.
bool configure(int descriptor, std::optional<speed_t> speed) {
  termios settings{};
  if (::tcgetattr(descriptor, &settings) != 0) {
    return false;
  }
  settings.c_iflag = 0;
  settings.c_oflag = 0;
  settings.c_lflag = 0;
  settings.c_cc[VMIN] = 1;
  settings.c_cc[VTIME] = 0;
  if (speed) {
    // A pseudo-terminal has no parity, and refuses to be given one.
    settings.c_cflag = isPseudoTerminal(descriptor) ? CS8 | HUPCL : CS8 | HUPCL | PARENB | PARODD;
    ::cfsetspeed(&settings, *speed);
  }
  settings.c_cflag |= CREAD | CLOCAL;
  return ::tcsetattr(descriptor, TCSANOW, &settings) == 0;
}

SerialPort openDevice(const std::string& path, std::optional<speed_t> speed) {
  const int descriptor = ::open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  SerialPort port{descriptor};
  if (port.isOpen() && ::flock(descriptor, LOCK_EX | LOCK_NB) == 0 && configure(descriptor, speed)) {
    port.purge();
  } else {
    port.close();
  }
  return port;
}

}  // namespace

SerialPort SerialPort::openCom(unsigned number, std::uint32_t baudRate) {
  const std::optional<speed_t> speed = speedOf(baudRate);
  const std::string path = devicePath("COM" + std::to_string(number), "/dev/ttyS" + std::to_string(number - 1));
  return speed ? openDevice(path, speed) : SerialPort{};
}

SerialPort SerialPort::openUsbCable() { return openDevice(devicePath("USB", "/dev/ttyUSB0"), std::nullopt); }

bool SerialPort::close() { return !isOpen() || ::close(static_cast<int>(std::exchange(handle_, kNoHandle))) == 0; }

SerialPort::Read SerialPort::read() const {
  const int descriptor = static_cast<int>(handle_);
  const RealDeadline deadline{kReadWait};
  while (true) {
    std::uint8_t byte = 0;
    const ssize_t count = ::read(descriptor, &byte, 1);
    if (count >= 0) {
      return {count == 1 ? Read::Byte : Read::DeviceFailed, byte};
    }
    if (!mayRetry()) {
      return {.status = Read::Failed, .systemError = errno};
    }
    if (const IoStatus status = waitFor(descriptor, POLLIN, deadline); status != IoStatus::Done) {
      return {status == IoStatus::TimedOut ? Read::Nothing : Read::WaitFailed};
    }
  }
}

bool SerialPort::write(std::span<const std::uint8_t> bytes) const {
  const int descriptor = static_cast<int>(handle_);
  const RealDeadline deadline{kWriteWait};
  while (!bytes.empty()) {
    const ssize_t count = ::write(descriptor, bytes.data(), bytes.size());
    if (count > 0) {
      bytes = bytes.subspan(static_cast<std::size_t>(count));
    } else if (count == 0 || !mayRetry() || waitFor(descriptor, POLLOUT, deadline) != IoStatus::Done) {
      return false;
    }
  }
  return true;
}

void SerialPort::purge() const { ::tcflush(static_cast<int>(handle_), TCIOFLUSH); }

}  // namespace tq4::platform
