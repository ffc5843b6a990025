// tq4_simulator: a simulated CPU behind the device of one transport, for hosts to be tried against.
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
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

// Why the program did not run to a good end, if it did not.
std::optional<std::string> failureOf(Arguments command) {
  const std::string program = command.front();
  std::vector<char*> words;
  for (std::string& word : command) {
    words.push_back(word.data());
  }
  words.push_back(nullptr);
#ifdef _WIN32
  const auto exitCode = _spawnvp(_P_WAIT, words[0], words.data());
  if (exitCode == -1) {
    return "cannot run " + program + ": " + std::strerror(errno);
  }
#else
  pid_t child = 0;
  int status = 0;
  if (const int error = posix_spawnp(&child, words[0], nullptr, nullptr, words.data(), environ); error != 0) {
    return "cannot run " + program + ": " + std::strerror(error);
  }
  if (waitpid(child, &status, 0) != child) {
    return "lost " + program + ": " + std::strerror(errno);
  }
  if (WIFSIGNALED(status)) {
    return program + " crashed: " + strsignal(WTERMSIG(status));
  }
  const int exitCode = WEXITSTATUS(status);
#endif
  if (exitCode != 0) {
    return program + " ended with exit code " + std::to_string(exitCode);
  }
  return std::nullopt;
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

// A port that is taken, or that only a privileged user may open, is what usually stops a device. In a network
// namespace of one's own, port 102 is free, and anyone may open it.
std::optional<Device> startDevice(const Arguments& commandLine, Cpu& cpu) {
  const std::string& transport = commandLine.at(1);
  try {
    return kDevices.at(transport)(cpu);
  } catch (const std::exception& failure) {
    std::string hint;
#ifndef _WIN32
    if (transport == "flat") {
      hint = "; run it as the README does: unshare -rn sh -c 'ip link set lo up &&";
      for (const std::string& word : commandLine) {
        hint += " " + word;
      }
      hint += "'";
    }
#endif
    std::fprintf(stderr, "tq4_simulator: the %s device cannot start: %s%s\n", transport.c_str(), failure.what(),
                 hint.c_str());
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

// The simulator takes no options; those of the program follow its name.
std::optional<std::string> mistakeIn(const Arguments& arguments) {
  for (std::size_t index = 0; index < std::min<std::size_t>(arguments.size(), 2); ++index) {
    if (arguments[index].starts_with('-')) {
      return "unknown option " + arguments[index];
    }
  }
  if (!kDevices.contains(arguments.front())) {
    return "unknown transport " + arguments.front();
  }
  return std::nullopt;
}

}  // namespace

int main(int argc, char** argv) {
  const Arguments commandLine{argv, argv + argc};
  if (argc < 2) {
    return usage();
  }
  if (const std::optional<std::string> mistake = mistakeIn({argv + 1, argv + argc})) {
    std::fprintf(stderr, "tq4_simulator: %s\n", mistake->c_str());
    return usage();
  }
  Cpu cpu;
  cpu.stopLogging();
  cpu.putDb(1, Buffer(256));
  cpu.putDb(2, Buffer(1024));
  const std::optional<Device> device = startDevice(commandLine, cpu);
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
    if (const std::optional<std::string> failure = failureOf(command)) {
      std::fprintf(stderr, "tq4_simulator: %s\n", failure->c_str());
      succeeded = false;
    }
  }

  for (const std::string& violation : cpu.violations()) {
    std::fprintf(stderr, "The CPU objects: %s\n", violation.c_str());
    succeeded = false;
  }
  return succeeded ? EXIT_SUCCESS : EXIT_FAILURE;
}
