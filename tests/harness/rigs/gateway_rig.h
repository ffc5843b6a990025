#pragma once

#include "harness/rig.h"
#include "sim/gateway/gateway.h"

namespace tq4::test {

class GatewayRig : public Rig {
 public:
  GatewayRig(sim::Cpu& cpu, sim::Gateway::Model model) : gateway{cpu, model}, model_{model} {}

  void setTimeout(int id, std::chrono::milliseconds timeout) override;
  void connect(int id) override;
  void disconnect(int id) override;

  // The first step of connect(): only the TCP connection.
  void open(int id);

  sim::Gateway gateway;

 private:
  sim::Gateway::Model model_;
};

Transport netLinkTransport();
Transport netLinkProTransport();

}  // namespace tq4::test
