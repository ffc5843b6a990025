// A second opinion on recorded traffic, from Wireshark's dissectors. POSIX only.
#pragma once

#include "harness/temp_folder.h"
#include "sim/net/tcp_server.h"

namespace tq4::test {

class Capture {
 public:
  // Dissectors go by the port, so the capture names the well-known one, whichever the server really had.
  explicit Capture(const std::vector<sim::Segment>& traffic, std::uint16_t serverPort = 102);
  explicit Capture(const std::vector<sim::Buffer>& ethernetFrames);

  // A line for each packet that passes the display filter: the fields, separated by '|'. Throws when tshark fails.
  [[nodiscard]] std::vector<std::string> fields(const std::string& filter, const std::vector<std::string>& names) const;
  // The summaries of the packets that a dissector finds malformed or warns about.
  [[nodiscard]] std::vector<std::string> complaints() const;

 private:
  TempFolder folder_;
};

}  // namespace tq4::test
