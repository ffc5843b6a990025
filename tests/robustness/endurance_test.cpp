// Memory and descriptors stay flat, however long a host runs. All descriptors here have numbers above 1024.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <malloc.h>
#include <sys/resource.h>
#include <unistd.h>

#include <array>
#include <cstdlib>
#include <list>

#include "harness/hex.h"
#include "harness/rigs/iso_rig.h"
#include "robustness/descriptors.h"
#include "tq4/flat.h"
#include "tq4/mpi_v2.h"

namespace {

// Per thread, which leaves the simulated devices out.
thread_local std::size_t allocations = 0;
// Allocating here and freeing on another thread would leave the sum off for good, and being
// unsigned it may wrap, so compare it only for equality and on one thread.
thread_local std::size_t bytesInUse = 0;

}  // namespace

// Inlined, they would make GCC take malloc() and delete for a mismatched pair.
[[gnu::noinline]] void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  void* block = std::malloc(size);
  ++allocations;
  // The allocator's own size is counted, since a plain delete is told none. Both sides use the
  // same measure, so a block freed again cancels out exactly; a failed malloc() adds 0.
  bytesInUse += malloc_usable_size(block);
  return block;
}

// The array forms of the standard library end up here too, so containers and new[] are counted
// alike.
void* operator new(std::size_t size) {
  void* block = operator new(size, std::nothrow);
  return block != nullptr ? block : throw std::bad_alloc{};
}

[[gnu::noinline]] void operator delete(void* block) noexcept {
  // The size has to be read before free(), after which the block may no longer be looked at. A
  // null pointer counts 0.
  bytesInUse -= malloc_usable_size(block);
  std::free(block);
}

void operator delete(void* block, std::size_t) noexcept { operator delete(block); }

namespace tq4::test {
namespace {

// `./run endurance` builds without sanitizers, and with NDEBUG.
#ifdef NDEBUG
constexpr int kReads = 1'000'000;
constexpr int kReconnects = 100;
#else
constexpr int kReads = 2000;
constexpr int kReconnects = 5;
#endif
// Includes the station's own connection, so 99 more are opened beside it.
constexpr int kConnections = 100;

// open() hands out the lowest free number. Once the placeholders fill everything below FD_SETSIZE,
// each descriptor that a test opens lies above it, where an fd_set has no room.
class Endurance : public testing::Test {
 protected:
  void SetUp() override {
    rlimit limit{};
    ASSERT_EQ(getrlimit(RLIMIT_NOFILE, &limit), 0);
    // A process may raise its soft limit as far as the hard one without privileges. With the
    // common soft limit of 1024, the loop below would run out before it passed FD_SETSIZE.
    limit.rlim_cur = limit.rlim_max;
    ASSERT_EQ(setrlimit(RLIMIT_NOFILE, &limit), 0);
    do {
      placeholders_.push_back(open("/dev/null", O_RDONLY));
      ASSERT_GE(placeholders_.back(), 0);
    } while (placeholders_.back() < FD_SETSIZE);
    // Counted after the placeholders are open. The descriptor of the directory being listed is in
    // this count and in the later one, so it cancels out.
    descriptors_ = openDescriptors();
  }

  void TearDown() override {
    // The stations are locals of the test body and gone by now, while the placeholders must still
    // be open for the counts to match.
    EXPECT_EQ(openDescriptors(), descriptors_);
    for (const int placeholder : placeholders_) {
      close(placeholder);
    }
  }

 private:
  std::vector<int> placeholders_;
  std::ptrdiff_t descriptors_ = 0;
};

// One more connection to the station's CPU.
class Connection {
 public:
  Connection(Station& station, const Transport& transport) : rig_{station.rig()} {
    EXPECT_TRUE(MPI_V2_NeueInstanzAnlegen(&id, transport.kind));
    rig_.setTimeout(id, kPatientTimeout);
    rig_.connect(id);
  }
  // A copy would disconnect and delete the same instance twice. This also rules out moving.
  Connection(const Connection&) = delete;
  ~Connection() {
    rig_.disconnect(id);
    MPI_V2_InstanzLoeschen(id);
  }

  int id = -1;

 private:
  Rig& rig_;
};

TEST_F(Endurance, ConnectionsThatComeAndGoLeaveNothingBehind) {
  for (const Transport& transport : transports()) {
    SCOPED_TRACE(transport.name);
    Station station{transport};
    station.rig().disconnect(station.id());
    const auto comeAndGo = [&] {
      // Whatever the simulated clock gathers on this thread would count as growth of the library.
      station.clock.clearSleeps();
      const Connection connection{station, transport};
      std::uint8_t value = 0;
      std::uint16_t error = 0;
      EXPECT_TRUE(MPI_A_ReadMerkerByte(connection.id, 0, 1, &value, &error));
    };

    // The first round may fill caches that stay for good, so the mark is set after it. From there,
    // even one small block lost per round shows.
    comeAndGo();
    const std::size_t warm = bytesInUse;
    for (int round = 0; round < kReconnects; ++round) {
      comeAndGo();
    }
    EXPECT_EQ(bytesInUse, warm);
  }
}

TEST_F(Endurance, AHundredConnectionsReadAndOneGoesOnWithoutAllocating) {
  const Transport transport = isoTransport();
  Station station{transport};
  station.cpu.stopLogging();
  dynamic_cast<IsoRig&>(station.rig()).server.tcp().stopRecording();
  // 251 is prime, so a connection meets another address each time its turn comes: the first one
  // reads 0, 100, 200, then 300 % 251 = 49.
  const sim::Buffer flags = pattern(251);
  station.cpu.write({sim::Area::Flags, 0}, flags);

  // A list, because a vector would have to move its elements when it grows.
  std::list<Connection> others;
  std::vector<int> ids{station.id()};
  while (ids.size() < kConnections) {
    ids.push_back(others.emplace_back(station, transport).id);
  }

  // A failed ASSERT leaves just this lambda; the comparison of the counters after it still runs.
  const auto read = [&](int count) {
    for (int turn = 0; turn < count; ++turn) {
      const auto address = static_cast<std::uint16_t>(turn % flags.size());
      std::uint8_t value = 0;
      std::uint16_t error = 0;
      ASSERT_TRUE(MPI6_ReadByte(ids[turn % ids.size()], 'M', address, &value, 1, 0, &error)) << error;
      ASSERT_EQ(value, flags[address]);
    }
  };
  // One read for each connection, as each has buffers of its own to warm up.
  read(kConnections);
  const std::size_t warm = allocations;
  read(10 * kConnections);
  EXPECT_EQ(allocations, warm);

  // The simulator's threads for idle connections would slow it down.
  others.clear();
  // Goes together with the clear() above, since the ids behind the first now name deleted
  // instances.
  ids.erase(ids.begin() + 1, ids.end());
  const std::size_t alone = allocations;
  read(kReads);
  EXPECT_EQ(allocations, alone);
}

TEST_F(Endurance, ReadingAndWritingAllocatesNothingOnceWarm) {
  for (const Transport& transport : transports()) {
    // The stand-ins for their client libraries allocate, and on this thread.
    if (transport.kind == TQ4_BRENTA_SERIAL || transport.kind == TQ4_S7ONLINE) {
      continue;
    }
    SCOPED_TRACE(transport.name);
    Station station{transport};
    station.cpu.putDb(1, sim::Buffer(10));
    const int id = station.id();
    // More than one request brings: over ISO, where a read takes 216 bytes at most, 600 need
    // three.
    std::array<std::uint8_t, 600> bytes{};
    std::array<OperandenEintrag, 3> list{{{TQ4_FLAGS, 90, 0, 2}, {TQ4_DATA_BLOCK, 4, 1, 4}, {TQ4_TIMERS, 3, 0, 2}}};
    std::uint16_t error = 0;
    const auto readAndWrite = [&] {
      station.clock.clearSleeps();
      EXPECT_TRUE(MPI6_ReadByte(id, 'M', 0, bytes.data(), bytes.size(), 0, &error));
      // Writes send back what the reads before them fetched, so both rounds find the same flags.
      EXPECT_TRUE(MPI6_WriteByte(id, 'M', 0, bytes.data(), bytes.size(), 0, &error));
      EXPECT_TRUE(MPI6_MixRead(id, list.data(), list.size(), &error));
      EXPECT_TRUE(MPI6_MixWrite(id, list.data(), list.size(), &error));
      EXPECT_TRUE(MPI6_WriteBit_2(id, 'A', 1, 2, 1, 0, &error));
      EXPECT_TRUE(MPI_A_ReadMerkerByte(id, 0, 120, bytes.data(), &error));
      EXPECT_TRUE(MPI_A_WriteMerkerByte(id, 0, 120, bytes.data(), &error));
    };

    readAndWrite();
    // Counts allocations instead of bytes, so a buffer that is freed and fetched anew in each call
    // shows as well.
    const std::size_t warm = allocations;
    readAndWrite();
    EXPECT_EQ(allocations, warm);
  }
}

}  // namespace
}  // namespace tq4::test
