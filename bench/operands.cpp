// What the library adds to the cost of the network: its time for a read, as a ratio to a bare socket loop that
// exchanges the same frames with the same server. The server only replays answers, so that it hides as little as
// possible.
#include <arpa/inet.h>
#include <benchmark/benchmark.h>
#include <malloc.h>
#include <netinet/tcp.h>
#include <sched.h>
#include <unistd.h>

#include <algorithm>
#include <functional>
#include <random>
#include <thread>

#include "harness/rigs/iso_rig.h"
#include "tq4/mpi6.h"
#include "tq4/mpi_v2.h"

namespace {

using namespace tq4;
using sim::Buffer;
using Call = std::function<bool(int id)>;

constexpr std::size_t kEmptyFrameSize = 7;
constexpr std::uint8_t kEmptyFrame[kEmptyFrameSize] = {3, 0, 0, 7, 2, 0xF0, 0};
constexpr int kDbs = 200;

struct Turn {
  Buffer request;
  Buffer answer;
};

std::size_t heapInUse() {
  const auto heap = mallinfo2();
  return heap.uordblks + heap.hblkhd;
}

// The frames of one call, from a run against the simulated CPU.
std::vector<Turn> record(const Call& call) {
  test::Station station{test::isoTransport()};
  for (std::uint16_t db = 1; db <= kDbs; ++db) {
    station.cpu.putDb(db, Buffer(100));
  }
  station.cpu.with([](sim::State& state) { state.areas[sim::Area::Flags].resize(65536); });
  sim::TcpServer& server = static_cast<test::IsoRig&>(station.rig()).server.tcp();
  server.clearTraffic();
  call(station.id());

  std::vector<Turn> turns;
  Buffer sent;
  for (const sim::Segment& segment : server.traffic()) {
    if (segment.fromClient) {
      sent.insert(sent.end(), segment.bytes.begin(), segment.bytes.end());
    } else {
      turns.push_back({sim::copyOf(sim::from(sent, turns.empty() ? 0 : kEmptyFrameSize)), segment.bytes});
      sent.clear();
    }
  }
  return turns;
}

int noDelay(int socket) {
  const int on = 1;
  setsockopt(socket, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
  return socket;
}

// Where the scheduler puts a server thread changes the time of an exchange by more than the library does. So the client
// keeps to one processor, and both server threads to another.
enum class Side { Client, Server };

void keepToProcessorOf(Side side) {
  static const std::vector<int> allowed = [] {
    cpu_set_t set;
    sched_getaffinity(0, sizeof set, &set);
    std::vector<int> processors;
    for (int processor = 0; processor < CPU_SETSIZE; ++processor) {
      if (CPU_ISSET(processor, &set)) {
        processors.push_back(processor);
      }
    }
    return processors;
  }();
  cpu_set_t one;
  CPU_ZERO(&one);
  CPU_SET(side == Side::Client ? allowed.front() : allowed.back(), &one);
  sched_setaffinity(0, sizeof one, &one);
}

// Answers the library's connection and the bare one, one thread each.
class ReplayServer {
 public:
  explicit ReplayServer(const std::vector<Turn>& turns) {
    socklen_t size = sizeof address_;
    if (bind(listener_, name(), size) != 0 || listen(listener_, 2) != 0 || getsockname(listener_, name(), &size) != 0) {
      throw std::runtime_error{"no port on loopback"};
    }
    for (std::thread& thread : threads_) {
      thread = std::thread{[this, &turns] { replay(noDelay(accept(listener_, nullptr, nullptr)), turns); }};
    }
  }
  ~ReplayServer() {
    for (std::thread& thread : threads_) {
      thread.join();
    }
    close(listener_);
  }

  [[nodiscard]] std::uint16_t port() const { return ntohs(address_.sin_port); }
  int connectBare() {
    const int client = noDelay(socket(AF_INET, SOCK_STREAM, 0));
    return connect(client, name(), sizeof address_) == 0 ? client : -1;
  }

 private:
  sockaddr* name() { return reinterpret_cast<sockaddr*>(&address_); }

  // Like a CPU, it echoes the reference of each request, whose last byte the library counts in.
  static void replay(int peer, const std::vector<Turn>& turns) {
    constexpr std::size_t kCountInFrame = 7 + 5;
    keepToProcessorOf(Side::Server);
    std::uint8_t input[512];
    // On the stack: the server's allocations would count as the library's.
    std::uint8_t answer[2048];
    for (std::size_t count = 0;; ++count) {
      const Turn& turn = turns[count % turns.size()];
      const std::size_t confirmation = count == 0 ? 0 : kEmptyFrameSize;
      if (turn.answer.size() > sizeof answer ||
          recv(peer, input, turn.request.size() + confirmation, MSG_WAITALL) <= 0) {
        break;
      }
      std::copy(turn.answer.begin(), turn.answer.end(), answer);
      if (turn.answer.size() > kCountInFrame && turn.request.size() > kCountInFrame) {
        answer[kCountInFrame] = input[confirmation + kCountInFrame];
      }
      send(peer, answer, turn.answer.size(), MSG_NOSIGNAL);
    }
    close(peer);
  }

  int listener_ = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address_{.sin_family = AF_INET, .sin_addr = {htonl(INADDR_LOOPBACK)}};
  std::thread threads_[2];
};

bool exchangeBare(int socket, const std::vector<Turn>& turns) {
  std::uint8_t input[512];
  return std::all_of(turns.begin(), turns.end(), [&](const Turn& turn) {
    return send(socket, turn.request.data(), turn.request.size(), 0) > 0 &&
           recv(socket, input, turn.answer.size(), MSG_WAITALL) > 0 &&
           send(socket, kEmptyFrame, kEmptyFrameSize, 0) > 0;
  });
}

// Both sides take turns in short rounds, and the median of the rounds counts, so that a busy machine favours neither.
void compare(benchmark::State& state, const Call& call) {
  constexpr std::size_t kExchangesPerRound = 200;

  const std::vector<Turn> turns = record(call);
  keepToProcessorOf(Side::Client);
  ReplayServer server{turns};
  int id = -1;
  char loopback[] = "127.0.0.1";
  MPI_V2_NeueInstanzAnlegen(&id, TQ4_ISO_ON_TCP);
  MPI_V2_SetPortNummerZRT_RFC1006(id, server.port());
  MPI_V2_SetTimeOutLesen_ZRT_RFC1006(id, 3'000'000);
  MPI_V2_VerbindungZuCPAufbauen_ZRT_RFC1006(id, loopback, 2, 0);
  const int bare = server.connectBare();

  const std::size_t heapBefore = heapInUse();
  bool worked = call(id);
  state.counters["extra_kB"] = static_cast<double>(heapInUse() - heapBefore) / 1024;

  const auto seconds = [&](const std::function<bool()>& work) {
    const auto start = std::chrono::steady_clock::now();
    for (std::size_t done = 0; done < kExchangesPerRound; done += turns.size()) {
      worked = work() && worked;
    }
    return std::chrono::duration<double>{std::chrono::steady_clock::now() - start}.count();
  };
  std::vector<double> ratios;
  while (state.KeepRunning()) {
    const double library = seconds([&] { return call(id); });
    ratios.push_back(library / seconds([&] { return exchangeBare(bare, turns); }));
  }
  std::sort(ratios.begin(), ratios.end());
  state.counters["ratio"] = ratios[ratios.size() / 2];
  state.counters["requests"] = static_cast<double>(turns.size());
  if (!worked) {
    state.SkipWithError("an exchange failed");
  }
  MPI_V2_InstanzLoeschen(id);
  close(bare);
}

Call readFlags(std::uint16_t count) {
  return [values = Buffer(count)](int id) mutable {
    std::uint16_t error = 0;
    return MPI6_ReadByte(id, 'M', 0, values.data(), static_cast<std::uint16_t>(values.size()), 0, &error);
  };
}

// Fifteen words in each DB, listed in no order.
Call readMixedList() {
  std::vector<OperandenEintrag> operands;
  for (std::uint32_t i = 0; i < 15 * kDbs; ++i) {
    operands.push_back({TQ4_DATA_BLOCK, i % 15 * 6, 1 + i / 15, 2, 0});
  }
  std::shuffle(operands.begin(), operands.end(), std::mt19937{1});
  return [operands](int id) mutable {
    std::uint16_t error = 0;
    return MPI6_MixRead(id, operands.data(), static_cast<std::uint16_t>(operands.size()), &error);
  };
}

BENCHMARK_CAPTURE(compare, read_4_bytes, readFlags(4))->Iterations(301)->UseRealTime();
BENCHMARK_CAPTURE(compare, read_65535_bytes, readFlags(65535))->Iterations(301)->UseRealTime();
BENCHMARK_CAPTURE(compare, read_3000_operands_in_200_dbs, readMixedList())->Iterations(301)->UseRealTime();

}  // namespace
