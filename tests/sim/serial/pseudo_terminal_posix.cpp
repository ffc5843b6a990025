/*
 * Creates a pseudo-terminal pair and publishes the PC's end as a link in a folder named after the
 * process, so that parallel runs do not collide. The adapter reads and writes through device_,
 * while port_ serves to ask about the PC's side.
 */
#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <termios.h>
#include <unistd.h>

#include <cstdlib>

#include "sim/serial/pseudo_terminal.h"

namespace tq4::sim {
namespace {

namespace fs = std::filesystem;

void require(bool worked) {
  if (!worked) {
    throw std::runtime_error{"the pseudo-terminal failed"};
  }
}

}  // namespace

PseudoTerminal::PseudoTerminal(const std::string& name)
    : link_{fs::temp_directory_path() / ("tq4-devices-" + std::to_string(::getpid())) / name},
      device_{::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC)} {
  require(device_ >= 0 && ::grantpt(device_) == 0 && ::unlockpt(device_) == 0);
  const std::string path = ::ptsname(device_);
  // Close-on-exec keeps child processes from inheriting the descriptor and holding the port open.
  port_ = ::open(path.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
  require(port_ >= 0);

  fs::create_directories(link_.parent_path());
  // create_symlink() fails if a link of that name is left over.
  fs::remove(link_);
  fs::create_symlink(path, link_);
  ::setenv("TQ4_DEVICES", link_.parent_path().c_str(), 1);
}

PseudoTerminal::~PseudoTerminal() {
  ::close(port_);
  ::close(device_);
  std::error_code stillInUse;
  fs::remove(link_, stillInUse);
  // The folder stays while other ports have links in it; the error code keeps that from throwing.
  fs::remove(link_.parent_path(), stillInUse);
}

Buffer PseudoTerminal::read() {
  pollfd watched{.fd = device_, .events = POLLIN};
  if (::poll(&watched, 1, 1) <= 0) {
    return {};
  }
  Buffer bytes(1024);
  // A failed read counts as no input.
  bytes.resize(static_cast<std::size_t>(std::max<ssize_t>(::read(device_, bytes.data(), bytes.size()), 0)));
  return bytes;
}

void PseudoTerminal::write(View bytes) {
  require(::write(device_, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size()));
}

unsigned PseudoTerminal::speed() const {
  termios settings{};
  require(::tcgetattr(port_, &settings) == 0);
  return ::cfgetospeed(&settings);
}

bool PseudoTerminal::hasUnreadBytes() const {
  // Looks from the PC's side for bytes that we wrote and it has not read yet.
  pollfd watched{.fd = port_, .events = POLLIN};
  return ::poll(&watched, 1, 0) > 0;
}

// The lock fails if another open of the port holds one; otherwise it is released at once.
bool PseudoTerminal::isTaken() const { return ::flock(port_, LOCK_EX | LOCK_NB) != 0 || ::flock(port_, LOCK_UN) != 0; }

}  // namespace tq4::sim
