// Each loads its client library, and in the end expects every handle to have been closed, and none twice.
#pragma once

#include "harness/rig.h"
#include "sim/hosted/brenta_server.h"
#include "sim/hosted/s7online_driver.h"

namespace tq4::test {

class BrentaRig : public Rig {
 public:
  explicit BrentaRig(sim::Cpu& cpu);
  ~BrentaRig() override;

  void setTimeout(int id, std::chrono::milliseconds timeout) override;
  void connect(int id) override;
  void disconnect(int id) override;

  sim::BrentaServer server;
};

class S7OnlineRig : public Rig {
 public:
  explicit S7OnlineRig(sim::Cpu& cpu);
  ~S7OnlineRig() override;

  void setTimeout(int id, std::chrono::milliseconds timeout) override;
  void connect(int id) override;
  void disconnect(int id) override;

  sim::S7OnlineDriver driver;
};

}  // namespace tq4::test
