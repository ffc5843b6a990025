/*
 * Turns recorded traffic into a pcap file and lets tshark read it. TCP segments first get made-up
 * Ethernet, IP and TCP headers; ready frames go straight into the file. Each query runs tshark
 * anew on that file and reads its output back from the same folder.
 */
#include <cstdlib>
#include <map>
#include <sstream>

#include "harness/tshark.h"

namespace tq4::test {
namespace {

// Checksums stay zero; tshark does not verify them.
std::vector<sim::Buffer> asEthernetFrames(const std::vector<sim::Segment>& traffic, std::uint16_t serverPort) {
  constexpr std::size_t kIpAndTcpHeaders = 40;
  constexpr std::uint32_t kLoopback = 0x7F000001;
  std::map<std::pair<std::size_t, bool>, std::size_t> bytesSent;
  std::vector<sim::Buffer> frames;
  for (const sim::Segment& segment : traffic) {
    const std::size_t clientPort = 50000 + segment.connection;
    // The reference stays valid when the lookup of the other direction below inserts an entry, as
    // std::map does not move its elements.
    std::size_t& sequence = bytesSent[{segment.connection, segment.fromClient}];
    sim::Builder frame;
    frame.padTo(12).word(0x0800);
    frame.word(0x4500).word(kIpAndTcpHeaders + segment.bytes.size()).dword(0).bytes({64, 6}).word(0);
    frame.dword(kLoopback).dword(kLoopback);
    frame.word(segment.fromClient ? clientPort : serverPort).word(segment.fromClient ? serverPort : clientPort);
    // Both directions start at 1: after a first client segment of 22 bytes, the reply has sequence
    // number 1 and acknowledges 23.
    frame.dword(1 + sequence).dword(1 + bytesSent[{segment.connection, !segment.fromClient}]);
    frames.push_back(frame.word(0x5018).word(0xFFFF).dword(0).append(segment.bytes));
    sequence += segment.bytes.size();
  }
  return frames;
}

}  // namespace

Capture::Capture(const std::vector<sim::Segment>& traffic, std::uint16_t serverPort)
    : Capture{asEthernetFrames(traffic, serverPort)} {}

Capture::Capture(const std::vector<sim::Buffer>& ethernetFrames) {
  constexpr std::uint32_t kEthernet = 1;
  sim::Builder file;
  file.dword(0xA1B2C3D4).word(2).word(4).dword(0).dword(0).dword(0xFFFF).dword(kEthernet);
  std::size_t second = 0;
  for (const sim::Buffer& frame : ethernetFrames) {
    // Packets lie one second apart, and the size stands twice, as captured and as original length.
    file.dword(++second).dword(0).dword(frame.size()).dword(frame.size()).append(frame);
  }
  folder_.write("capture.pcap", static_cast<sim::View>(file));
}

std::vector<std::string> Capture::fields(const std::string& filter, const std::vector<std::string>& names) const {
  // The shell sees the folder and the filter in single quotes, so neither may contain one.
  std::string command = "cd '" + folder_.path().string() + "' && tshark -n -r capture.pcap -T fields -E 'separator=|'";
  for (const std::string& name : names) {
    command += " -e " + name;
  }
  command += " -Y '" + filter + "' >fields 2>errors";
  if (std::system(command.c_str()) != 0) {
    throw std::runtime_error{"tshark failed: " + folder_.readText("errors")};
  }

  std::vector<std::string> lines;
  std::istringstream output{folder_.readText("fields")};
  for (std::string line; std::getline(output, line);) {
    lines.push_back(line);
  }
  return lines;
}

std::vector<std::string> Capture::complaints() const {
  return fields("_ws.malformed || _ws.expert.severity >= warning", {"frame.number", "_ws.col.Info"});
}

}  // namespace tq4::test
