// The transfers after which the PC adapter's connection is built up again, and the adapter's refusals.
#include "api/services.h"
#include "harness/rigs/serial_rig.h"
#include "harness/sdb0.h"

namespace tq4::test {
namespace {

using sim::Buffer;
using sim::MpiBus;
using testing::Contains;
using testing::Not;

// To the CPU at that address in rack 0, slot 2, as the host's own was.
auto connectRequestTo(const std::string& address) {
  return IsHex("00 0D 00 ?? E0 04 00 80 00 02 01 06 01 00 00 01 02" + address + "01 02");
}

class AdapterTransfers : public testing::Test, protected Connected {
 protected:
  AdapterTransfers() : Connected{serialTransport()} { adapter.clearLog(); }

  Outcome download(Buffer image, const char* name) {
    return call(MPI_V2_MPI_BausteinInAGUebertragen, image.data(), Name{name});
  }
  Outcome readClock() { return call(MPI_V2_MPI_UhrzeitAuslesen, Buffer(8).data()); }

  sim::PcAdapter& adapter = static_cast<SerialRig&>(station.rig()).adapter;
};

TEST_F(AdapterTransfers, FollowTheCpuToTheAddressInItsNewSdb0) {
  adapter.with([](MpiBus& bus) { return bus.listsWithoutCpu = 3; });
  station.clock.clearSleeps();
  ASSERT_EQ(download(sdb0For(5), "SDB0"), kDone);

  EXPECT_THAT(station.clock.sleeps(), Contains(std::chrono::milliseconds{1000}));
  const std::vector<Buffer> telegrams = adapter.telegrams();
  EXPECT_THAT(telegrams, Contains(IsHex("01 03 02 17 00 9F 01 3C 00 90 01 14 00 00 05 02 00 0F ...")).Times(2));
  EXPECT_THAT(telegrams, Contains(IsHex("01 07 02")).Times(4));
  EXPECT_THAT(telegrams, Contains(connectRequestTo("05")));
  EXPECT_EQ(readClock(), kDone);
}

TEST_F(AdapterTransfers, ReportABusThatCannotBeJoinedAfterSdb0) {
  const Outcome outcome = download(sdb0For(0), "SDB0");  // the PC's own address
  EXPECT_EQ(outcome, refusedWith(0x4265));
}

TEST_F(AdapterTransfers, StayDisconnectedAfterAnSdb0WithoutMpiRecord) {
  EXPECT_EQ(download(sim::makeBlock({sim::BlockType::SDB, 0}, hex("00 01 1C 03 00 00 00 00 00 00 0F 05")), "SDB0"),
            kDone);
  EXPECT_THAT(adapter.telegrams().back(), IsHex("01 04 02"));
}

TEST_F(AdapterTransfers, ReconnectToTheSameCpuOnlyAfterAProgramThatItTook) {
  Buffer image = pattern(300);
  cpu.inject(sim::fault::refuse(0xD20C), 3);
  EXPECT_EQ(call(MPI_V2_MPI_BausteineInEEPROMSenden, image.data(), 300), refusedWith(0xD20C));
  EXPECT_THAT(adapter.telegrams(), Not(Contains(connectRequestTo("02"))));

  EXPECT_EQ(call(MPI_V2_MPI_BausteineInEEPROMSenden, image.data(), 300), kDone);
  EXPECT_THAT(adapter.telegrams(), Contains(connectRequestTo("02")));
  EXPECT_THAT(cpu.received().back(), IsHex("32 07 00 00 03 00 0008 0008 0001 1204 1144 0100 FF09 0004 0132 0004"));

  adapter.with([](MpiBus& bus) { return bus.cpuAddress = 3; });
  EXPECT_EQ(call(MPI_V2_MPI_BausteineInEEPROMSenden, image.data(), 300), refusedWith(0x4116));
}

TEST_F(AdapterTransfers, NeverTakeARefusedTelegramForSuccess) {
  const Buffer image = sim::makeBlock({sim::BlockType::DB, 1}, pattern(10));
  // The adapter's short acknowledges of the request, of the only part, of the closing reply and of the insert.
  for (const std::size_t telegram : {0U, 3U, 5U, 6U}) {
    adapter.rewriteTelegram(telegram, [](Buffer& acknowledge) { acknowledge.at(4) = 0x80; });
    EXPECT_EQ(download(image, "DB1"), refusedWith(503)) << telegram;
    station.reconnect();
  }
}

}  // namespace
}  // namespace tq4::test
