#pragma once

#include "harness/rig.h"
#include "sim/iso/iso_server.h"

namespace tq4::test {

class IsoRig : public Rig {
 public:
  explicit IsoRig(sim::Cpu& cpu) : server{cpu} {}

  void setTimeout(int id, std::chrono::milliseconds timeout) override;
  void connect(int id) override;
  void disconnect(int id) override;

  sim::IsoServer server;
};

}  // namespace tq4::test
