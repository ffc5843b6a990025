// tq4_simulator: a simulated CPU behind the device of one transport, for hosts to be tried against.
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <optional>

#ifdef _WIN32
#include <process.h>
#else
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

#include "sim/gateway/gateway.h"
#include "sim/hosted/brenta_server.h"
#include "sim/hosted/s7online_driver.h"
#include "sim/iso/iso_server.h"
#include "sim/serial/pc_adapter.h"

namespace {

using namespace tq4::sim;

using Arguments = std::vector<std::string>;

struct Device {
  std::shared_ptr<void> front;
  // What a host needs to find it.
  Arguments address;
  // A host that knows one transport only is not told its name.
  bool named = true;
};

Device startIsoServer(Cpu& cpu) {
  const auto server = std::make_shared<IsoServer>(cpu);
  return {server, {server->address(), std::to_string(server->port())}};
}

// The flat openers know no port but 102, which an ordinary user may open only in a network of their own.
Device startFlatIsoServer(Cpu& cpu) {
  const auto server = std::make_shared<IsoServer>(cpu, Endpoint{"127.0.0.1", 102});
  return {server, {server->address()}, false};
}

#ifndef _WIN32
Device startPcAdapter(Cpu& cpu) {
  const auto adapter = std::make_shared<PcAdapter>(cpu);
  adapter->stopLogging();
  std::printf("COM1 lies in TQ4_DEVICES=%s\n", std::getenv("TQ4_DEVICES"));
  std::fflush(stdout);
  return {adapter, {"1", "38400"}};
}
#endif

template <Gateway::Model model>
Device startGateway(Cpu& cpu) {
  const auto gateway = std::make_shared<Gateway>(cpu, model);
  return {gateway, {gateway->address()}};
}

// A host finds the stand-in for its client library, and that finds us, through the environment.
template <class Front>
Device startBehindStandIn(Cpu& cpu, Arguments address) {
  static const ScopedVariable searchPath = searchFirstIn(STAND_IN_FOLDER);
  const auto front = std::make_shared<Front>(cpu);
  std::printf("The client library lies in %s and needs %s=%s\n", STAND_IN_FOLDER, kPortVariable,
              std::getenv(kPortVariable));
  std::fflush(stdout);
  return {front, std::move(address)};
}

const std::map<std::string, Device (*)(Cpu&)> kDevices{
    {"tcp", startIsoServer},
    {"flat", startFlatIsoServer},
    {"netlink", startGateway<Gateway::Model::NetLink>},
    {"netlinkpro", startGateway<Gateway::Model::NetLinkPro>},
    {"brenta",
     [](Cpu& cpu) {
       return startBehindStandIn<BrentaServer>(cpu, {"1", "38400"});
     }},
    {"s7online", [](Cpu& cpu) { return startBehindStandIn<S7OnlineDriver>(cpu, {"S7Online"}); }},
#ifndef _WIN32
    {"serial", startPcAdapter},
#endif
};

bool runsSuccessfully(Arguments command) {
  std::vector<char*> words;
  for (std::string& word : command) {
    words.push_back(word.data());
  }
  words.push_back(nullptr);
#ifdef _WIN32
  return _spawnvp(_P_WAIT, words[0], words.data()) == 0;
#else
  pid_t child = 0;
  int status = 0;
  return posix_spawnp(&child, words[0], nullptr, nullptr, words.data(), environ) == 0 &&
         waitpid(child, &status, 0) == child && status == 0;
#endif
}

void serveUntilEnter(const Arguments& address) {
  std::printf("A CPU with DB 1 and DB 2 is waiting at");
  for (const std::string& word : address) {
    std::printf(" %s", word.c_str());
  }
  std::printf("\nEnter ends it.\n");
  std::fflush(stdout);
  std::getchar();
}

// A port that is taken, or that only a privileged user may open, is what usually stops a device.
std::optional<Device> startDevice(const std::string& transport, Cpu& cpu) {
  try {
    return kDevices.at(transport)(cpu);
  } catch (const std::exception& failure) {
    std::fprintf(stderr, "tq4_simulator: the %s device cannot start: %s\n", transport.c_str(), failure.what());
    return std::nullopt;
  }
}

int usage() {
  std::fprintf(stderr,
               "usage: tq4_simulator TRANSPORT [PROGRAM [ARGUMENT...]]\n"
               "Runs PROGRAM with the transport and the address of the device as further arguments; without a\n"
               "program it serves until Enter. Transport flat is ISO-on-TCP on port 102 for programs of the flat\n"
               "functions, which are given the IP address alone.\n"
               "Transports:");
  for (const auto& [name, start] : kDevices) {
    std::fprintf(stderr, " %s", name.c_str());
  }
  std::fprintf(stderr, "\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2 || !kDevices.contains(argv[1])) {
    return usage();
  }
  Cpu cpu;
  cpu.stopLogging();
  cpu.putDb(1, Buffer(256));
  cpu.putDb(2, Buffer(1024));
  const std::optional<Device> device = startDevice(argv[1], cpu);
  if (!device) {
    return EXIT_FAILURE;
  }

  bool succeeded = true;
  if (Arguments command{argv + 2, argv + argc}; command.empty()) {
    serveUntilEnter(device->address);
  } else {
    if (device->named) {
      command.emplace_back(argv[1]);
    }
    command.insert(command.end(), device->address.begin(), device->address.end());
    succeeded = runsSuccessfully(command);
  }

  for (const std::string& violation : cpu.violations()) {
    std::fprintf(stderr, "The CPU objects: %s\n", violation.c_str());
    succeeded = false;
  }
  return succeeded ? EXIT_SUCCESS : EXIT_FAILURE;
}
