/*
 * Checks how lists of operands become S7 requests and how the answers find their way back. A list
 * goes through the engine to a simulated CPU, whose log shows the items that were asked for and
 * whose memory shows what was written. The fixture empties that log at the start and sent()
 * empties it again, so each comparison covers just the calls since the last one. Expected sizes
 * follow from a PDU of 240 bytes.
 */
#include "s7/operand_engine.h"

#include <algorithm>
#include <random>

#include "api/services.h"
#include "core/instances.h"
#include "s7/operand_plan.h"
#include "tq4/mpi6.h"

namespace tq4::test {
namespace {

using sim::Area;
using sim::Buffer;
using testing::ElementsAre;
using testing::IsEmpty;
using List = std::vector<OperandenEintrag>;
using Counts = std::vector<std::vector<int>>;

// `count` operands of one byte, `step` apart.
List flagBytes(std::uint32_t first, std::uint32_t count, std::uint32_t step = 1) {
  List list;
  for (std::uint32_t i = 0; i < count; ++i) {
    list.push_back({TQ4_FLAGS, first + i * step, 0, 1, 0});
  }
  return list;
}

// Takes the left list by value, so that a chain of + extends one copy and the operands keep their
// order.
List operator+(List a, const List& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// The widths differ on purpose: a timer counts as one element whatever width its operand names.
List timers(std::uint32_t a, std::uint32_t b) { return {{TQ4_TIMERS, a, 0, 4, 0}, {TQ4_TIMERS, b, 0, 1, 0}}; }

class Engine : public testing::Test, protected Connected {
 protected:
  Engine() : Connected{isoTransport()} { cpu.clearLog(); }

  // By reference, as the values read are stored in the list; write() works on a copy and leaves
  // the caller's list as it was.
  ErrorWord read(List& list) { return Operanden_MixLesen_MPI6(connection, list); }
  ErrorWord write(List list) { return Operanden_MixSchreiben(connection, list); }

  // The element count of each item of each request since the last call.
  Counts sent() {
    Counts requests;
    // Ten bytes of header and the function code precede the item count in byte 11. Items of 12
    // bytes follow from byte 12, each with its element count 4 bytes in, hence 16 + 12 * item.
    for (const Buffer& request : cpu.received()) {
      std::vector<int>& items = requests.emplace_back();
      for (std::size_t item = 0; item < request.at(11); ++item) {
        items.push_back(sim::wordAt(request, 16 + 12 * item));
      }
    }
    cpu.clearLog();
    return requests;
  }

  TMPI_V2Class& connection = *findInstance(id);
  std::uint16_t error = 0;
};

// Flags 10 and 23 have 12 bytes between them and become one item of 14; with 24 the gap is 13 and
// two items result. Bytes 0 to 209 and 216 stay apart, since bridged they would make 217, one
// above the most that a read takes. Nineteen items fill a request: 12 + 19 * 12 = 240.
TEST_F(Engine, ReadsBridgeSmallGapsAndFillTheirRequests) {
  const struct {
    List list;
    Counts requests;
  } cases[] = {
      {flagBytes(10, 2, 13), {{14}}},
      {flagBytes(10, 2, 14), {{1, 1}}},
      {timers(12, 5), {{8}}},
      {timers(5, 13), {{1, 1}}},
      {flagBytes(0, 216), {{216}}},
      {flagBytes(0, 217), {{216}, {1}}},
      {flagBytes(0, 210) + flagBytes(216, 1), {{210, 1}}},
      {flagBytes(0, 20, 14), {std::vector<int>(19, 1), {1}}},
      {flagBytes(0, 51) + flagBytes(100, 51) + flagBytes(200, 51) + flagBytes(300, 51), {{51, 51, 51}, {51}}},
  };
  // Copied out of the constant table, because reading fills in the values.
  for (auto [list, requests] : cases) {
    EXPECT_EQ(read(list), 0);
    EXPECT_EQ(sent(), requests);
  }
}

// Neighbours are still joined, but a gap of a single byte is not bridged, as the write would have
// to invent its content. Two runs of 95 count 2 * (12 + 4 + 96) = 224 with their fill bytes, more
// than the 220 that one run of 204 takes, so they go separately.
TEST_F(Engine, WritesTouchNoByteBetweenOperands) {
  const struct {
    List list;
    Counts requests;
  } cases[] = {
      {flagBytes(0, 205), {{204}, {1}}},
      {flagBytes(0, 13, 2), {std::vector<int>(12, 1), {1}}},
      {flagBytes(0, 95) + flagBytes(100, 95), {{95}, {95}}},
  };
  for (const auto& [list, requests] : cases) {
    EXPECT_EQ(write(list), 0);
    EXPECT_EQ(sent(), requests);
  }
}

TEST_F(Engine, ThePanoVariantIgnoresFillBytesButNeverPassesThePduSize) {
  // The same list took two requests above. Here each run counts 4 + 51 = 55 without its fill byte,
  // and four make 220, as much as one run of 216 with its head.
  List list = flagBytes(0, 51) + flagBytes(100, 51) + flagBytes(200, 51) + flagBytes(300, 51);
  EXPECT_EQ(Operanden_MixLesen_Pano(connection, list), 0);
  EXPECT_EQ(sent(), (Counts{{51, 51, 51, 51}}));
  // Two runs of 95 in one request need 12 + 2 * (12 + 4 + 95) + 1 = 235 bytes, which the PDU still
  // holds.
  list = flagBytes(0, 95) + flagBytes(100, 95);
  EXPECT_EQ(Operanden_MixSchreiben_Pano(connection, list), 0);
  EXPECT_EQ(sent(), (Counts{{95, 95}}));

  // Thirteen single bytes would need 12 + 13 * 17 + 12 fill bytes = 245, so the last one goes
  // alone.
  list = flagBytes(0, 13, 2);
  EXPECT_EQ(Operanden_MixSchreiben_Pano(connection, list), 0);
  EXPECT_EQ(sent(), (Counts{std::vector<int>(12, 1), {1}}));
  list.clear();
  // Ten runs carry 27 + 9 * 17 = 180 bytes and 40 of item heads, 220 without fill bytes. With 14
  // bytes in front and 9 fill bytes the answer would be 243 long, so it takes two.
  for (std::uint32_t run = 0; run < 10; ++run) {
    list = list + flagBytes(100 * run, run == 0 ? 27 : 17);
  }
  EXPECT_EQ(Operanden_MixLesen_Pano(connection, list), 0);
  EXPECT_EQ(sent().size(), 2U);
}

// Each variable job after the first carries a new count in byte 5, since the reference cannot tell their answers.
TEST_F(Engine, RequestsAreByteExact) {
  cpu.putDb(5, Buffer(200));
  std::uint16_t words[10];
  // Flags 10 to 12 join into one item of 3 bytes at bit address 10 * 8 = 0x50, and the DB number 7
  // is dropped. The data length is in bits for flags (0x18 = 24), but in bytes for the timer,
  // whose address is not multiplied either. A fill byte evens out the 3 bytes.
  write({{TQ4_FLAGS, 10, 7, 2, 0x1234}, {TQ4_FLAGS, 12, 0, 1, 0x56}, {TQ4_TIMERS, 3, 0, 0, 0x0123}});
  // Bit 3 of byte 5 becomes the address 5 * 8 + 3 = 0x2B.
  MPI6_WriteBit_2(id, 'q', 5, 3, 1, 9, &error);
  MPI6_ReadWord(id, 'D', 100, words, 10, 5, &error);
  MPI6_ReadCounter(id, 2, words, 10, &error);
  EXPECT_THAT(
      cpu.received(),
      ElementsAre(IsHex("3201 0000 0000 001A 000E 0502 120A 1002 0003 0000 83000050 120A 101D 0001 0000 1D000003"
                        "FF04 0018 123456 00 FF09 0002 0123"),
                  IsHex("3201 0000 0001 000E 0005 0501 120A 1001 0001 0000 8200002B FF03 0001 01"),
                  IsHex("3201 0000 0002 000E 0000 0401 120A 1002 0014 0005 84000320"),
                  IsHex("3201 0000 0003 000E 0000 0401 120A 101C 000A 0000 1C000002")));
}

// Lists in any order, overlapping, across item boundaries, and naming one area by several codes.
TEST_F(Engine, RandomListsAgreeWithTheMemoryOfTheCpu) {
  constexpr std::uint32_t kSize = 600;
  // Codes that share a start must meet in the same memory. DBs 1 and 257 have the same low byte,
  // so a number cut to one byte would show.
  const struct {
    std::uint32_t code;
    sim::Address start;
  } areas[] = {{0x0101, {Area::Flags}},       {0x0301, {Area::Flags}},      {0x7101, {Area::Db, 0, 1}},
               {0x7201, {Area::Db, 0, 1}},    {0x7301, {Area::Db, 0, 257}}, {0x3101, {Area::Peripherals}},
               {0x4201, {Area::Peripherals}}, {0x5401, {Area::Timers}}};
  // The 4 bytes more take the operand that begins at the last address and is up to 4 bytes wide.
  cpu.putDb(1, pattern(kSize + 4, 1));
  cpu.putDb(257, pattern(kSize + 4, 2));
  // The fixed seed makes every run draw the same lists.
  std::mt19937 random{7};

  for (const std::size_t length : {1, 5, 60, 400, 3000}) {
    List list;
    std::map<std::pair<Area, std::uint16_t>, Buffer> expected;
    std::vector<std::span<std::uint8_t>> places;
    while (list.size() < length) {
      const auto& [code, start] = areas[random() % std::size(areas)];
      const bool timer = start.area == Area::Timers;
      // Widths are 1, 2 or 4, as % binds tighter than <<. Timers take 2 bytes each, so their
      // addresses go half as far.
      const std::uint32_t width = timer ? 2 : 1U << random() % 3;
      const auto address = static_cast<std::uint32_t>(random() % (timer ? kSize / 2 : kSize));
      list.push_back({code, address, start.db, width, static_cast<std::uint32_t>(random())});

      // Just the first operand of an area stores the memory of the CPU; later ones find it there.
      // Map nodes do not move, so the spans kept in `places` stay valid while other areas are
      // added.
      Buffer& memory = expected.try_emplace({start.area, start.db}, cpu.read(start, kSize + 4)).first->second;
      places.push_back(std::span{memory}.subspan(timer ? 2 * address : address, width));
      for (std::size_t i = 0; i < width; ++i) {
        // Stores the low `width` bytes of the value, highest first, over what earlier operands
        // left: where operands overlap, the last in the list wins.
        places.back()[i] = lowByte(list.back().Wert >> 8 * (width - 1 - i));
      }
    }

    ASSERT_EQ(write(list), 0);
    for (const auto& [area, memory] : expected) {
      // Compares whole areas, so that a write beside its operands shows as well.
      ASSERT_EQ(cpu.read({area.first, 0, area.second}, memory.size()), memory);
    }
    ASSERT_EQ(read(list), 0);
    for (std::size_t i = 0; i < length; ++i) {
      // Each value must match the final memory, which differs from what was written where a later
      // operand overlapped.
      ASSERT_EQ(list[i].Wert, bigEndian(places[i])) << "operand " << i << " of " << length;
    }
  }
}

// The same list again, in another order, with the same places in other DBs, or with one operand moved: each is read
// as if it came first, though a connection keeps what it planned for the list before.
TEST_F(Engine, AListReadAgainOrChangedIsPlannedAsIfItCameFirst) {
  // Every DB forms a group of its own, so the lists use as many groups as a plan can have.
  constexpr std::uint32_t kDbs = OperandPlan::kMaxGroups;
  List sorted;
  for (std::uint32_t db = 1; db <= kDbs; ++db) {
    cpu.putDb(static_cast<std::uint16_t>(db), pattern(100, lowByte(db)));
    // Bytes 0 to 7 join across a gap of 4, while 40 and 84 are too far off and stay items of their
    // own.
    for (const std::uint32_t address : {0, 6, 40, 84}) {
      sorted.push_back({TQ4_DATA_BLOCK, address, db, 2, 0});
    }
  }
  List shuffled = sorted;
  std::shuffle(shuffled.begin(), shuffled.end(), std::mt19937{3});
  List otherDbs = shuffled;
  for (OperandenEintrag& operand : otherDbs) {
    // Mirrors the DB numbers, 1 against kDbs, while the addresses keep their sequence; a plan
    // reused without a look at the DBs would return foreign values.
    operand.DBNummer = kDbs + 1 - operand.DBNummer;
  }
  List moved = otherDbs;
  // Byte 90 is as far from its neighbours as 84 was, so the sizes of the items do not change
  // although the plan must.
  std::find_if(moved.begin(), moved.end(), [](const OperandenEintrag& operand) {
    return operand.Adresse == 84;
  })->Adresse = 90;

  // Each DB makes the items of 8, 2 and 2 bytes, whatever the order in which the DBs come.
  Counts requests;
  // Lists that come twice in a row can use the kept plan, and each change after them must not.
  // Coming back to the first list at the end is a change too.
  for (List list : {sorted, sorted, shuffled, shuffled, otherDbs, moved, sorted}) {
    ASSERT_EQ(read(list), 0);
    for (const OperandenEintrag& operand : list) {
      const Buffer memory = cpu.read({Area::Db, operand.Adresse, static_cast<std::uint16_t>(operand.DBNummer)}, 2);
      ASSERT_EQ(operand.Wert, sim::wordAt(memory, 0)) << operand.Adresse << " in DB " << operand.DBNummer;
    }
    const Counts now = sent();
    if (requests.empty()) {
      requests = now;
    }
    EXPECT_EQ(now, requests);
  }
}

TEST_F(Engine, BadListsAreRefusedBeforeAnythingIsSent) {
  List manyDbs;
  for (std::uint32_t db = 1; db <= 201; ++db) {
    manyDbs.push_back({TQ4_DATA_BLOCK, 0, db, 1, 0});
  }
  // The numbers sit just past a limit or where a narrow sum would wrap: 0xFFFFFFFF + 2 is 1 in 32
  // bits, and DB 65537 is DB 1 in 16.
  const std::pair<List, ErrorWord> cases[] = {
      {{{0x3001, 0, 0, 1, 0}}, 510},         {{{0x0102, 0, 0, 1, 0}}, 510},
      {{{TQ4_FLAGS, 65535, 0, 2, 0}}, 510},  {{{TQ4_FLAGS, 0xFFFFFFFF, 0, 2, 0}}, 510},
      {{{TQ4_TIMERS, 32768, 0, 2, 0}}, 510}, {{{TQ4_DATA_BLOCK, 0, 65537, 1, 0}}, 510},
      {{{TQ4_FLAGS, 0, 0, 0, 0}}, 723},      {manyDbs, 508},
      {flagBytes(0, 1001, 14), 721},
  };
  for (auto [list, expected] : cases) {
    // A valid operand goes first, so a list checked only while it is being sent would already have
    // caused a request.
    list = flagBytes(0, 1) + list;
    EXPECT_EQ(read(list), expected);
    EXPECT_EQ(write(list), expected);
  }
  List oddWidth{{TQ4_FLAGS, 0, 0, 3, 0}};
  EXPECT_EQ(write(oddWidth), 723);
  EXPECT_THAT(sent(), IsEmpty());
  // Comes after the look at the log, which therefore says nothing about requests from a read of
  // this width.
  EXPECT_EQ(read(oddWidth), 723);

  // At 14 apart no gap is bridged, so 1000 separate items are the most allowed, one less than in
  // the refused list. Operands that join do not count this way, or 3000 random ones would fail.
  List longest = flagBytes(0, 1000, 14);
  EXPECT_EQ(read(longest), 0);
}

TEST_F(Engine, BadRunsAndBitsAreRefusedBeforeAnythingIsSent) {
  std::uint8_t bytes[4] = {};
  std::uint16_t words[2] = {};
  // Resets the error after each refusal, so that a call which sets none cannot pass on the code of
  // the one before.
  const auto refused = [&](bool result) { return !result && std::exchange(error, 0) == 510; };

  EXPECT_TRUE(refused(MPI6_ReadByte(id, 'X', 0, bytes, 1, 0, &error)));
  EXPECT_TRUE(refused(MPI6_ReadByte(id, 'd', 0, bytes, 1, 0, &error)));
  EXPECT_TRUE(refused(MPI6_ReadWord(id, 'T', 0, words, 1, 0, &error)));
  // Two words from 65533 end at byte 65536, one past the last address.
  EXPECT_TRUE(refused(MPI6_WriteWord(id, 'M', 65533, words, 2, 0, &error)));
  EXPECT_TRUE(refused(MPI6_WriteTimer(id, 32767, words, 2, &error)));
  EXPECT_TRUE(refused(MPI6_WriteBit_2(id, 'M', 0, 8, 1, 0, &error)));
  EXPECT_TRUE(refused(MPI_V2_Allg_WriteBit_2(id, TQ4_COUNTERS, 0, 0, 1, 0, &error)));
  EXPECT_TRUE(refused(MPI_V2_Allg_WriteBit_2(id, TQ4_DATA_BLOCK, 0, 0, 1, 0, &error)));
  EXPECT_TRUE(refused(MPI_V2_ReadOperanden_OP_Protokoll_Byte(id, 0, 4, bytes, TQ4_TIMERS, &error, 0, 240)));
  EXPECT_TRUE(refused(MPI_V2_ReadOperanden_OP_Protokoll_Byte(id, 0, 4, bytes, TQ4_FLAGS, &error, 0, 24)));
  EXPECT_THAT(sent(), IsEmpty());
}

TEST_F(Engine, ARefusedOperandFailsTheCall) {
  cpu.write({Area::Flags, 0}, {0x42});
  TQ4_ULONG codes[] = {TQ4_DATA_BLOCK, TQ4_FLAGS};
  TQ4_ULONG addresses[] = {1, 0};
  TQ4_ULONG dbs[] = {9, 0};
  TQ4_ULONG widths[] = {1, 1};
  TQ4_ULONG values[] = {7, 7};
  bool refused = false;
  std::uint8_t item[10];

  // All values are cleared here, even that of the flag which the CPU could deliver. The item
  // reported is the refused one: one byte in DB 9 at bit address 8.
  EXPECT_FALSE(MPI_V2_Allg_MixRead_2(id, codes, addresses, dbs, widths, values, 2, &error, &refused, item));
  EXPECT_EQ(error, 708);
  EXPECT_TRUE(refused);
  EXPECT_THAT(item, IsHex("1002 0001 0009 84000008"));
  EXPECT_THAT(values, ElementsAre(0, 0));

  List list{{TQ4_DATA_BLOCK, 1, 9, 1, 7}, {TQ4_FLAGS, 0, 0, 1, 7}};
  // The same operands through this call keep the good value, and just the refused one becomes 0.
  EXPECT_FALSE(MPI6_MixRead(id, list.data(), 2, &error));
  EXPECT_EQ(list[0].Wert, 0U);
  EXPECT_EQ(list[1].Wert, 0x42U);

  list[1].Wert = 0x43;
  // The failure does not undo the rest: the flag is written although the call returns false.
  EXPECT_FALSE(MPI6_MixWrite(id, list.data(), 2, &error));
  EXPECT_EQ(error, 706);
  EXPECT_THAT(cpu.read({Area::Flags, 0}, 1), IsHex("43"));
}

TEST_F(Engine, ARunThatLeavesItsBlockIsDeliveredInPartOnlyWhereThatIsPromised) {
  const Buffer block = pattern(100);
  cpu.putDb(1, block);
  // Bytes that still hold 0xEE afterwards were not touched by the library, which the first call
  // has to prove for the whole buffer.
  Buffer values(150, 0xEE);

  EXPECT_FALSE(MPI6_ReadByte(id, 'D', 0, values.data(), 150, 1, &error));
  EXPECT_EQ(values, Buffer(150, 0xEE));

  // Fails as well, but fills the buffer: first the 100 bytes that exist, then the padding in place
  // of the missing 50.
  EXPECT_FALSE(MPI_V2_ReadOperanden_OP_Protokoll_Byte(id, 0, 150, values.data(), TQ4_DATA_BLOCK, &error, 1, 124));
  EXPECT_EQ(error, 708);
  EXPECT_EQ(values, Buffer{sim::Builder{}.append(block).padTo(150)});
}

TEST_F(Engine, TheWidthsOfRunsAgree) {
  const std::uint32_t dwords[] = {0x01020304, 0xA5B6C7D8};
  std::uint16_t words[4];
  std::uint32_t again[2];
  // Values are numbers of the host, sent with the high byte first: 0x01020304 written as one
  // double word comes back as the words 0x0102 and 0x0304. The odd start address 3 shows that no
  // alignment is needed.
  ASSERT_TRUE(MPI6_WriteDword(id, 'e', 3, dwords, 2, 0, &error));
  ASSERT_TRUE(MPI6_ReadWord(id, 'I', 3, words, 4, 0, &error));
  EXPECT_THAT(words, ElementsAre(0x0102, 0x0304, 0xA5B6, 0xC7D8));
  ASSERT_TRUE(MPI6_ReadDword(id, 'E', 3, again, 2, 0, &error));
  EXPECT_THAT(again, testing::ElementsAreArray(dwords));

  ASSERT_TRUE(MPI6_WriteCounter(id, 7, words, 2, &error));
  EXPECT_THAT(cpu.read({Area::Counters, 7}, 4), IsHex("01020304"));
  // The timer word arrives as the CPU holds it, without being converted to a duration.
  cpu.write({Area::Timers, 1}, hex("2127"));
  ASSERT_TRUE(MPI6_ReadTimer(id, 1, words, 1, &error));
  EXPECT_EQ(words[0], 0x2127);
}

}  // namespace
}  // namespace tq4::test
