// A host connected to the simulated CPU over any one transport, so that a test can be written once for all of them.
// A transport joins with a file in rigs/ and a line in transports().
#pragma once

#include <chrono>
#include <memory>
#include <ostream>

#include "harness/fake_clock.h"
#include "sim/cpu.h"

namespace tq4::test {

// The device of one transport in front of a CPU, and what a host does to reach it. Failures throw.
class Rig {
 public:
  virtual ~Rig() = default;

  // How long the connection waits for an answer or a push.
  virtual void setTimeout(int id, std::chrono::milliseconds timeout) = 0;
  // Opens the interface and connects to the CPU, through the exports.
  virtual void connect(int id) = 0;
  // Undoes connect(), whatever has become of the link since. Does not throw.
  virtual void disconnect(int id) = 0;
};

// The services that not every transport offers.
enum class Service {
  Variables,
  LongTransfers,
  DeleteA,
  NewBlockStatus,
  JobAnnouncement,
  DirectPdu,
  PendingControl,
  // A counter reset after which the connection works on; elsewhere it is only the first step of a connect.
  CounterResetAlone,
};

struct Transport {
  [[nodiscard]] bool offers(Service service) const;

  // Letters and digits; it ends the names of the tests.
  const char* name;
  unsigned short kind;
  // The bytes in front of the PDU in the answers that a host gets.
  std::size_t answerPrefix;
  std::vector<Service> lacks;
  std::unique_ptr<Rig> (*start)(sim::Cpu& cpu);
};

inline void PrintTo(const Transport& transport, std::ostream* out) { *out << transport.name; }

// Those that can be simulated on this system.
std::vector<Transport> transports();

Transport isoTransport();
Transport brentaTransport();
Transport s7OnlineTransport();
// Both gateways, each also with all its messages split over TCP segments.
std::vector<Transport> gatewayTransports();
Transport serialTransport();

// For rigs: throws unless both are zero.
void requireSuccess(const char* step, long result, int errorWord = 0);

// Only a loaded machine ever makes a test wait that long.
constexpr std::chrono::milliseconds kPatientTimeout{10'000};
// For tests that wait for something that does not come.
constexpr std::chrono::milliseconds kShortTimeout{500};

// A new CPU, the transport's device and a connection through it. The library's pauses take no time, and the CPU's
// time runs on with them.
class Station {
 public:
  explicit Station(const Transport& transport);
  ~Station();

  [[nodiscard]] int id() const { return connection_.id; }
  // It outlasts a reconnect, which connects with kPatientTimeout whatever the test has set.
  void setTimeout(std::chrono::milliseconds timeout);
  void reconnect();
  Rig& rig() { return *rig_; }

  FakeClock clock;
  sim::Cpu cpu;

 private:
  struct Connection {
    explicit Connection(unsigned short kind);
    Connection(const Connection&) = delete;
    ~Connection();

    int id = -1;
  };

  std::unique_ptr<Rig> rig_;
  Connection connection_;
  std::chrono::milliseconds timeout_ = kPatientTimeout;
};

}  // namespace tq4::test
