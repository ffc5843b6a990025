// The device's end of a serial port. POSIX only.
#pragma once

#include <filesystem>

#include "sim/buffer.h"

namespace tq4::sim {

// While it lives, this process and its children find it under `name` ("COM1", "USB") in the folder $TQ4_DEVICES.
class PseudoTerminal {
 public:
  explicit PseudoTerminal(const std::string& name);
  PseudoTerminal(const PseudoTerminal&) = delete;
  PseudoTerminal& operator=(const PseudoTerminal&) = delete;
  ~PseudoTerminal();

  // What arrives within a millisecond, if anything.
  Buffer read();
  void write(View bytes);

  // The rate that the PC has set, as a termios constant.
  [[nodiscard]] unsigned speed() const;
  [[nodiscard]] bool hasUnreadBytes() const;
  // Whether a PC has the port open for itself.
  [[nodiscard]] bool isTaken() const;

 private:
  std::filesystem::path link_;
  int device_;
  // Held open, or the device's end would hang up whenever the PC closes the port.
  int port_;
};

}  // namespace tq4::sim
