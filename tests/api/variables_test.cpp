#include "api/operand_list.h"
#include "api/services.h"

namespace tq4::test {
namespace {

using sim::Area;

constexpr int kExchangeFailed = 509;

#define SKIP_WITHOUT_VARIABLES()   \
  if (!offers(Service::Variables)) \
  GTEST_SKIP()

TEST_P(Services, MixedListReachesEveryAreaAndComesBack) {
  cpu.putDb(5, sim::Buffer(300));
  OperandList list{{{TQ4_FLAGS, 10, 1, 0x5A},
                    {TQ4_FLAGS, 12, 2, 0x1234},
                    {TQ4_INPUTS, 3, 1, 0x11},
                    {TQ4_OUTPUTS, 7, 4, 0xDEADBEEF},
                    {TQ4_PERIPHERALS, 256, 2, 0x6C00},
                    {TQ4_DATA_BLOCK, 296, 4, 0x40490FDB, 5},
                    {TQ4_TIMERS, 3, 2, 0x2015},
                    {TQ4_COUNTERS, 2047, 2, 0x0999}}};
  if (!offers(Service::Variables)) {
    EXPECT_EQ(list.write(id), kExchangeFailed);
    EXPECT_EQ(list.read(id), kExchangeFailed);
    return;
  }

  ASSERT_EQ(list.write(id), 0);
  EXPECT_THAT(cpu.read({Area::Flags, 9}, 6), IsHex("00 5A 00 1234 00"));
  EXPECT_THAT(cpu.read({Area::Inputs, 2}, 3), IsHex("00 11 00"));
  EXPECT_THAT(cpu.read({Area::Outputs, 6}, 6), IsHex("00 DEADBEEF 00"));
  EXPECT_THAT(cpu.read({Area::Peripherals, 256}, 2), IsHex("6C00"));
  EXPECT_THAT(cpu.read({Area::Db, 295, 5}, 5), IsHex("00 40490FDB"));
  EXPECT_THAT(cpu.read({Area::Timers, 2}, 6), IsHex("0000 2015 0000"));
  EXPECT_THAT(cpu.read({Area::Counters, 2047}, 2), IsHex("0999"));

  ASSERT_EQ(list.read(id), 0);
  EXPECT_EQ(list.found, list.given);
}

// Full PDUs in both directions, holding every byte value: whatever a link has to escape or split is in there.
TEST_P(Services, LongListFillsManyPdus) {
  SKIP_WITHOUT_VARIABLES();
  const sim::Buffer bytes = pattern(2000);
  cpu.putDb(1, sim::Buffer(bytes.size()));
  std::vector<Operand> operands;
  for (TQ4_ULONG address = 0; address < bytes.size(); address += 4) {
    operands.push_back({TQ4_DATA_BLOCK, address, 4, sim::dwordAt(bytes, address), 1});
  }
  for (TQ4_ULONG scattered = 0; scattered < 50; ++scattered) {
    operands.push_back({TQ4_FLAGS, scattered * 20, 1, scattered + 1});
  }
  OperandList list{operands};

  ASSERT_EQ(list.write(id), 0);
  EXPECT_EQ(cpu.read({Area::Db, 0, 1}, bytes.size()), bytes);
  ASSERT_EQ(list.read(id), 0);
  EXPECT_EQ(list.found, list.given);
}

TEST_P(Services, AHostsOwnWriteGetsAReturnCodeForEachItem) {
  SKIP_WITHOUT_VARIABLES();
  sim::Buffer items = hex("10 02 0002 0000 83 000050  10 02 0002 0009 84 000000");
  sim::Buffer data = hex("00 04 0010 1234  00 04 0010 5678");
  sim::Buffer codes(2);
  unsigned short count = 0;
  ASSERT_EQ(call(MPI_V2_OP_Protokoll_Daten_Schreiben, items.data(), std::uint8_t{2}, data.data(), std::uint16_t{12},
                 codes.data(), &count),
            kDone);
  EXPECT_EQ(count, 2);
  EXPECT_THAT(codes, IsHex("FF 0A"));
  EXPECT_THAT(cpu.read({Area::Flags, 10}, 2), IsHex("1234"));
}

TEST_P(Services, BitWriteLeavesItsNeighbours) {
  SKIP_WITHOUT_VARIABLES();
  cpu.write({Area::Outputs, 5}, hex("F0"));
  unsigned short error = 0;
  EXPECT_TRUE(MPI_V2_Allg_WriteBit_2(id, TQ4_OUTPUTS, 5, 3, 1, 0, &error));
  EXPECT_TRUE(MPI_V2_Allg_WriteBit_2(id, TQ4_OUTPUTS, 5, 6, 0, 0, &error));
  EXPECT_THAT(cpu.read({Area::Outputs, 5}, 1), IsHex("B8"));
}

TEST_P(Services, RejectedItemsAreReported) {
  SKIP_WITHOUT_VARIABLES();
  OperandList list{{{TQ4_FLAGS, 0, 1, 0x11}, {TQ4_DATA_BLOCK, 8, 2, 0x2222, 77}, {TQ4_OUTPUTS, 0, 1, 0x33}}};

  EXPECT_EQ(list.write(id), 706);
  EXPECT_THAT(cpu.read({Area::Outputs, 0}, 1), IsHex("33"));

  EXPECT_EQ(list.read(id), 708);
  EXPECT_TRUE(list.anyRejected);
  EXPECT_THAT(list.rejectedItem, IsHex("10 02 0002 004D 84 000040"));
  EXPECT_THAT(list.found, testing::Each(0));
}

TEST_P(Services, SlowAnswersAreWaitedFor) {
  SKIP_WITHOUT_VARIABLES();
  cpu.write({Area::Flags, 0}, hex("01020304"));
  OperandList list{{{TQ4_FLAGS, 0, 4, 0x01020304}}};
  for (const sim::Fault& fault : {sim::fault::split(1), sim::fault::delay(std::chrono::milliseconds{50})}) {
    cpu.inject(fault);
    EXPECT_EQ(list.read(id), 0);
    EXPECT_EQ(list.found, list.given);
    EXPECT_EQ(cpu.armedFaults(), 0U);
  }
}

TEST_P(Services, DamagedAnswersNeverPassAsValues) {
  SKIP_WITHOUT_VARIABLES();
  OperandList list{{{TQ4_FLAGS, 0, 4, 0x01020304}, {TQ4_OUTPUTS, 0, 2, 0x0506}}};
  const std::pair<const char*, sim::Fault> faults[] = {
      {"refused", sim::fault::refuse(0x8104)},
      {"cut in the header", sim::fault::cutTo(11)},
      {"cut before the second item", sim::fault::cutTo(15)},
      {"another function", sim::fault::setByte(12, 0x1E)},
      {"another item count", sim::fault::setByte(13, 1)},
      {"another reference", sim::fault::setByte(4, 9)},
  };
  for (const auto& [name, fault] : faults) {
    SCOPED_TRACE(name);
    cpu.inject(fault);
    EXPECT_EQ(list.write(id), kExchangeFailed);
    station.reconnect();
    cpu.inject(fault);
    EXPECT_EQ(list.read(id), kExchangeFailed);
    station.reconnect();
  }

  ASSERT_EQ(list.write(id), 0);
  ASSERT_EQ(list.read(id), 0);
  EXPECT_EQ(list.found, list.given);
}

// A long read is joined from answers of one length, which carry no reference of their own: a repeated one would fit
// in place of the next.
TEST_P(Services, ARepeatedReadAnswerNeverStandsInForTheNext) {
  SKIP_WITHOUT_VARIABLES();
  const sim::Buffer bytes = pattern(1080);
  cpu.putDb(1, bytes);
  std::vector<Operand> operands;
  for (TQ4_ULONG address = 0; address < bytes.size(); address += 4) {
    operands.push_back({TQ4_DATA_BLOCK, address, 4, sim::dwordAt(bytes, address), 1});
  }
  OperandList list{operands};
  const auto readAnswer = [](sim::View pdu) { return pdu.size() > 12 && pdu[1] == 3 && pdu[12] == 0x04; };
  cpu.inject(sim::fault::repeat(), readAnswer);
  const int error = list.read(id);
  EXPECT_EQ(cpu.armedFaults(), 0U);
  EXPECT_TRUE(error != 0 || list.found == list.given) << "the values of another part passed for these";
  // Where telegrams are numbered, the repeat may break the link instead; elsewhere it is passed over.
  const bool numbered = GetParam().kind == TQ4_PC_ADAPTER || GetParam().kind == TQ4_NETLINK;
  EXPECT_TRUE(numbered || error == 0);
}

}  // namespace
}  // namespace tq4::test
