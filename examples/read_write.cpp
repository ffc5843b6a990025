// Connects to a CPU, writes a mixed list of operands, reads it back and prints it.
//
// It changes flags, an output, a timer, a counter, DB 1 and DB 2: never run it against a CPU that drives a machine.
#include <tq4/mpi_v2.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using Arguments = std::vector<std::string>;

constexpr unsigned char kHighestStation = 31;
constexpr unsigned char kOwnStation = 0;
constexpr unsigned char kCpuStation = 2;
constexpr int kRack = 0;
constexpr int kSlot = 2;
constexpr TQ4_LONG kTimeoutMicroseconds = 5'000'000;

constexpr long kNotOffered = -32767;

// A call has worked only when its result says so and its error word is 0. A positive result is one of the library's
// words, as the error word is; a negative one is the step of the exchange that failed.
void check(int id, const std::string& step, long result, int errorWord = 0) {
  if (errorWord != 0 || result > 0) {
    const int word = errorWord != 0 ? errorWord : static_cast<int>(result);
    std::array<char, MPI_V2_TEXT_SIZE> text{};
    MPI_V2_MPI_GetDLLError(id, text.data(), static_cast<unsigned short>(word));
    throw std::runtime_error{step + " failed with error " + std::to_string(word) + ": " + text.data()};
  }
  if (result == kNotOffered) {
    throw std::runtime_error{step + " failed: the transport does not offer it"};
  }
  if (result < 0) {
    throw std::runtime_error{step + " failed at step " + std::to_string(result) +
                             ": no answer came, or not the one expected"};
  }
}

void load(const char* library, bool loaded) {
  if (!loaded) {
    throw std::runtime_error{std::string{"Loading "} + library +
                             " failed: it is not on the library path, or lacks one of its functions"};
  }
}

int number(const std::string& text, const char* name, int highest) {
  char* end = nullptr;
  const long value = std::strtol(text.c_str(), &end, 10);
  if (text.empty() || *end != '\0' || value < 1 || value > highest) {
    throw std::runtime_error{std::string{name} + " is no number from 1 to " + std::to_string(highest) + ": " + text};
  }
  return static_cast<int>(value);
}

void openIsoOnTcp(int id, Arguments address) {
  MPI_V2_SetPortNummerZRT_RFC1006(id, static_cast<unsigned short>(number(address[1], "PORT", 65535)));
  MPI_V2_SetTimeOutLesen_ZRT_RFC1006(id, kTimeoutMicroseconds);
  MPI_V2_SetTimeOutSchreiben_ZRT_RFC1006(id, kTimeoutMicroseconds);
  check(id, "Opening", MPI_V2_VerbindungZuCPAufbauen_ZRT_RFC1006(id, address[0].data(), kSlot, kRack));
}

void openPcAdapter(int id, Arguments address) {
  bool shared = false;
  const auto comNumber = static_cast<unsigned short>(number(address[0], "COM-NUMBER", 49));
  const int baudRate = number(address[1], "BAUD-RATE", 115200);
  check(id, "Opening", MPI_V2_MPI_SchnittstelleOeffnen(id, comNumber, baudRate, &shared));
}

void openNetLink(int id, Arguments address) {
  MPI_V2_SetNetLinkTimeOutLesen(id, kTimeoutMicroseconds);
  MPI_V2_SetNetLinkTimeOutSchreiben(id, kTimeoutMicroseconds);
  check(id, "Opening", MPI_V2_VerbindungZuNetLinkAufbauen(id, address[0].data()));
}

void openNetLinkPro(int id, Arguments address) {
  MPI_V2_SetNetLinkProTimeOutLesen(id, kTimeoutMicroseconds);
  MPI_V2_SetNetLinkProTimeOutSchreiben(id, kTimeoutMicroseconds);
  check(id, "Opening", MPI_V2_VerbindungZuNetLinkProAufbauen(id, address[0].data()));
}

void openBrentaLine(int id, Arguments address) {
  load("Brenta.dll", MPI_V2_MPI_V2_BrentaMitFunktionenLaden());
  openPcAdapter(id, address);
}

void openAccessPoint(int id, Arguments address) {
  load("S7onlinx.dll", MPI_V2_SimaticManagerDLLFunktionenLaden());
  int error = 0;
  const int handle = SimaticManager_OpenS7online(id, address[0].data(), &error);
  check(id, "Opening", handle < 0 ? handle : error);
}

// Only the opening differs between the transports.
struct Transport {
  std::string name;
  Arguments parameters;
  unsigned short kind;
  void (*open)(int id, Arguments address);
};

const Transport kTransports[] = {
    {"tcp", {"IP-ADDRESS", "PORT"}, TQ4_ISO_ON_TCP, openIsoOnTcp},
    {"serial", {"COM-NUMBER", "BAUD-RATE"}, TQ4_PC_ADAPTER, openPcAdapter},
    {"netlink", {"IP-ADDRESS"}, TQ4_NETLINK, openNetLink},
    {"netlinkpro", {"IP-ADDRESS"}, TQ4_NETLINK_PRO, openNetLinkPro},
    {"brenta", {"COM-NUMBER", "BAUD-RATE"}, TQ4_BRENTA_SERIAL, openBrentaLine},
    {"s7online", {"ACCESS-POINT"}, TQ4_S7ONLINE, openAccessPoint},
};

void connect(int id) {
  short error = 0;
  short result = MPI_V2_EinleitungsSequenz(id, kHighestStation, kOwnStation, &error);
  check(id, "Joining the bus", result, error);
  result = MPI_V2_KommunikationZumAGAufbauen(id, kCpuStation, &error, kRack, kSlot, false);
  check(id, "Connecting", result, error);
}

struct Operand {
  const char* name;
  TQ4_ULONG code;
  TQ4_ULONG address;
  TQ4_ULONG db;
  TQ4_ULONG width;
  TQ4_ULONG value;
};

constexpr Operand kOperands[] = {
    {"MB 10", TQ4_FLAGS, 10, 0, 1, 0x5A},
    {"MW 20", TQ4_FLAGS, 20, 0, 2, 0x1234},
    {"AB 4", TQ4_OUTPUTS, 4, 0, 1, 0x81},
    {"DB1.DBW 0", TQ4_DATA_BLOCK, 0, 1, 2, 0xCAFE},
    {"DB2.DBD 100", TQ4_DATA_BLOCK, 100, 2, 4, 0x40490FDB},
    {"T 3", TQ4_TIMERS, 3, 0, 2, 0x2015},
    {"Z 7", TQ4_COUNTERS, 7, 0, 2, 0x0042},
};

// The library takes a list as one array for each field.
std::vector<TQ4_ULONG> column(TQ4_ULONG Operand::*field) {
  std::vector<TQ4_ULONG> values;
  for (const Operand& operand : kOperands) {
    values.push_back(operand.*field);
  }
  return values;
}

std::vector<TQ4_ULONG> writeAndRead(int id) {
  constexpr unsigned short kCount = std::size(kOperands);
  auto codes = column(&Operand::code);
  auto addresses = column(&Operand::address);
  auto dbs = column(&Operand::db);
  auto widths = column(&Operand::width);
  auto written = column(&Operand::value);
  unsigned short error = 0;
  bool done = MPI_V2_Allg_MixWrite_2(id, codes.data(), addresses.data(), dbs.data(), widths.data(), written.data(),
                                     kCount, &error);
  check(id, "Writing", done ? 0 : -1, error);

  std::vector<TQ4_ULONG> read(kCount);
  bool anyRejected = false;
  std::array<unsigned char, 10> rejectedItem{};
  done = MPI_V2_Allg_MixRead_2(id, codes.data(), addresses.data(), dbs.data(), widths.data(), read.data(), kCount,
                               &error, &anyRejected, rejectedItem.data());
  check(id, "Reading", done ? 0 : -1, error);
  return read;
}

// The same with variable control and variable status, since a Brenta line has no services for reading and writing.
std::vector<TQ4_ULONG> controlAndWatch(int id) {
  constexpr short kCount = std::size(kOperands);
  std::array<StrukturStatusSteuernVariable, kCount> records{};
  std::vector<StrukturStatusSteuernVariable*> list;
  for (const Operand& operand : kOperands) {
    // Here the code names the width as well: the next one stands for a word, the one after it for a double word.
    const bool hasWidths = operand.code != TQ4_TIMERS && operand.code != TQ4_COUNTERS;
    StrukturStatusSteuernVariable& record = records[list.size()];
    record.code = static_cast<unsigned short>(operand.code + (hasWidths ? operand.width / 2 * 0x100 : 0));
    record.address = static_cast<unsigned short>(operand.address);
    record.db = static_cast<unsigned short>(operand.db);
    record.size = static_cast<unsigned char>(operand.width);
    record.valueToWrite = operand.value;
    record.inControl = record.inStatus = 1;
    list.push_back(&record);
  }

  std::array<unsigned char, 1000> answer{};
  short length = 0;
  short error = 0;
  short result = MPI_V2_MPI_AufrufSteuernVarSingleShot(id, answer.data(), &length, list.data(), &error, kCount);
  check(id, "Controlling", result, error);
  result = MPI_V2_MPI_AufrufStatusVarSingleShot(id, answer.data(), &length, list.data(), &error, kCount);
  check(id, "Watching", result, error);
  if (MPI_V2_MPI_StatusVarDatenVomAGAuswerten(id, answer.data(), length, list.data(), 0) == 0) {
    throw std::runtime_error{"Evaluating failed: the answer does not match the operands"};
  }

  std::vector<TQ4_ULONG> read;
  for (const StrukturStatusSteuernVariable& record : records) {
    read.push_back(record.valueRead);
  }
  return read;
}

void show(const std::vector<TQ4_ULONG>& read) {
  for (std::size_t index = 0; index < read.size(); ++index) {
    std::printf("  %-12s 16#%0*lX\n", kOperands[index].name, static_cast<int>(2 * kOperands[index].width),
                static_cast<unsigned long>(read[index]));
  }
  if (read != column(&Operand::value)) {
    throw std::runtime_error{"The values read are not those written"};
  }
}

int run(const Transport& transport, const Arguments& address) {
  int id = -1;
  if (!MPI_V2_NeueInstanzAnlegen(&id, transport.kind)) {
    std::fputs("Creating the connection failed: there are 100 already\n", stderr);
    return EXIT_FAILURE;
  }
  int status = EXIT_SUCCESS;
  try {
    transport.open(id, address);
    connect(id);
    std::printf("Connected over %s. Written and read back:\n", transport.name.c_str());
    show(transport.kind == TQ4_BRENTA_SERIAL ? controlAndWatch(id) : writeAndRead(id));
  } catch (const std::exception& failure) {
    std::string where = transport.name;
    for (const std::string& word : address) {
      where += " " + word;
    }
    std::fprintf(stderr, "%s (%s)\n", failure.what(), where.c_str());
    status = EXIT_FAILURE;
  }
  MPI_V2_MPI_KommunikationAbschliessen(id);
  MPI_V2_MPI_SchnittstelleSchliessen(id);
  MPI_V2_InstanzLoeschen(id);
  return status;
}

}  // namespace

int main(int argc, char** argv) {
  const Arguments arguments{argv + 1, argv + argc};
  for (const Transport& transport : kTransports) {
    if (arguments.size() == 1 + transport.parameters.size() && arguments[0] == transport.name) {
      return run(transport, {arguments.begin() + 1, arguments.end()});
    }
  }
  for (const Transport& transport : kTransports) {
    std::string line = "usage: read_write " + transport.name;
    for (const std::string& parameter : transport.parameters) {
      line += " " + parameter;
    }
    std::fprintf(stderr, "%s\n", line.c_str());
  }
  return 2;
}
