// What the gateways know about themselves, and their answers to management messages. An empty answer is none.
#pragma once

#include "sim/buffer.h"

namespace tq4::sim {

// A NetLink or NL50 as a broadcast sees it.
struct NetLinkNode {
  std::string name;
  std::uint32_t deviceId;
  Buffer address;
  Buffer extraBytes{0, 0, 0, 6};

  Buffer answer(View datagram);
};

// A NetLink as its TCP connection sees it.
class NetLinkSettings {
 public:
  static constexpr std::uint8_t kBadTransfer = 0x51;
  static constexpr std::uint8_t kBadChecksum = 0x52;

  std::string firmware = "NL-MPI firmware V1.230";
  // The reports of addresses and bus parameters come from here. A download replaces it, if its checksum is right.
  Buffer image = sampleImage();

  // 10.1.2.3/24 behind 10.1.2.254, with a table at 100 whose head lies at 152.
  static Buffer sampleImage(std::size_t size = 5000);

  Buffer answer(View message);

 private:
  [[nodiscard]] Buffer busReport() const;
  std::uint8_t store(View message);

  std::size_t blocksRead_ = 0;
  Buffer incoming_;
  std::uint8_t lastNumber_ = 0;
};

// A NetLink PRO. It ignores what names another MAC or IP address.
struct NetLinkProSettings {
  // Of version 3, for 10.77.0.<number> and the MAC address 00 06 71 19 00 <number>.
  static Buffer sampleBlock(std::uint8_t number);

  Buffer block = sampleBlock(2);
  std::string password = "sesame";
  int resets = 0;

  Buffer answer(View message);
};

}  // namespace tq4::sim
