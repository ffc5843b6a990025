#include "harness/rig.h"

#include <algorithm>

#include "tq4/mpi_v2.h"

namespace tq4::test {

std::vector<Transport> transports() {
  std::vector<Transport> all;
  all.push_back(isoTransport());
  all.push_back(brentaTransport());
  all.push_back(s7OnlineTransport());
#ifndef _WIN32
  all.push_back(serialTransport());
#endif
  for (Transport& gateway : gatewayTransports()) {
    all.push_back(std::move(gateway));
  }
  return all;
}

bool Transport::offers(Service service) const { return std::find(lacks.begin(), lacks.end(), service) == lacks.end(); }

void requireSuccess(const char* step, long result, int errorWord) {
  if (result != 0 || errorWord != 0) {
    throw std::runtime_error{std::string{step} + " gave " + std::to_string(result) + ", error word " +
                             std::to_string(errorWord)};
  }
}

Station::Connection::Connection(unsigned short kind) {
  if (!MPI_V2_NeueInstanzAnlegen(&id, kind)) {
    throw std::runtime_error{"no connection object"};
  }
}

Station::Connection::~Connection() { MPI_V2_InstanzLoeschen(id); }

Station::Station(const Transport& transport) : rig_{transport.start(cpu)}, connection_{transport.kind} {
  // A link that waits in pauses, as S7ONLINE polls its driver, would otherwise give a grace up long before the CPU
  // sends what is late.
  clock.pace(cpu);
  setTimeout(kPatientTimeout);
  rig_->connect(id());
  cpu.clearLog();
  clock.clearSleeps();
}

Station::~Station() { rig_->disconnect(id()); }

void Station::setTimeout(std::chrono::milliseconds timeout) {
  timeout_ = timeout;
  rig_->setTimeout(id(), timeout);
}

// A short time-out is for an answer that does not come; the steps of a connect take what a loaded machine needs.
void Station::reconnect() {
  rig_->disconnect(id());
  rig_->setTimeout(id(), kPatientTimeout);
  rig_->connect(id());
  rig_->setTimeout(id(), timeout_);
}

}  // namespace tq4::test
