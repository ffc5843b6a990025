// The flat reads and writes that go through variable status and control, or through the engine when switched over.
#include "api/services.h"
#include "harness/job_records.h"
#include "tq4/flat.h"
#include "tq4/mpi_qrx.h"

namespace tq4::test {
namespace {

using sim::Area;
using sim::Buffer;
using testing::Each;
using testing::ElementsAre;
using Words = std::vector<uint16_t>;

class StatusOperands : public testing::Test, protected Connected {
 protected:
  StatusOperands() : Connected{isoTransport()} {}

  // The error word of the call whose result this is.
  int errorOf(bool succeeded) {
    EXPECT_EQ(succeeded, error == 0);
    return std::exchange(error, kUntouched);
  }

  void switchOver(bool on) { ASSERT_EQ(errorOf(MPI6_ChangeProtocolTypeForV5Functions(id, on, &error)), 0); }

  std::size_t takeRequestCount() {
    const std::size_t count = cpu.received().size();
    cpu.clearLog();
    return count;
  }

  uint16_t error = kUntouched;
  Buffer bytes = Buffer(300, 0xEE);
  Words words = Words(150, 0xEEEE);
};

TEST_F(StatusOperands, TheSameBytesComeByEveryPath) {
  const Buffer db = pattern(310);
  cpu.putDb(7, db);
  const auto expectBytes = [&](bool succeeded, std::size_t requests) {
    EXPECT_EQ(errorOf(succeeded), 0);
    EXPECT_EQ(bytes, Buffer(db.begin() + 10, db.end()));
    EXPECT_EQ(takeRequestCount(), requests);
    std::fill(bytes.begin(), bytes.end(), 0);
  };

  expectBytes(MPI_A_ReadDBByte(id, 10, 300, bytes.data(), 7, &error), 3);
  expectBytes(MPI6_ReadByte(id, 'D', 10, bytes.data(), 300, 7, &error), 2);
  switchOver(true);
  expectBytes(MPI_A_ReadDBByte(id, 10, 300, bytes.data(), 7, &error), 2);
  expectBytes(MPI_QRX_ReadDBByte(id, 10, 300, bytes.data(), 7, &error), 3);
  expectBytes(MPI_V2_ReadDBByte(id, 10, 300, bytes.data(), 7, &error), 3);

  for (const bool switched : {true, false}) {
    switchOver(switched);
    Words read(150);
    ASSERT_EQ(errorOf(MPI_A_ReadDBWort(id, 10, 150, read.data(), 7, &error)), 0);
    for (std::size_t i = 0; i < read.size(); ++i) {
      ASSERT_EQ(read[i], sim::wordAt(db, 10 + 2 * i)) << i;
    }
  }
}

TEST_F(StatusOperands, EachNameReachesItsArea) {
  const struct {
    Area area;
    decltype(MPI_A_WriteMerkerByte)* writeBytes;
    decltype(MPI_A_WriteMerkerWort)* writeWords;
    decltype(MPI_A_ReadMerkerByte)* readBytes;
    decltype(MPI_A_ReadMerkerWort)* readWords;
    decltype(MPI_QRX_ReadMerkerByte)* readMany;
  } names[] = {{Area::Inputs, MPI_A_WriteEingangsByte, MPI_A_WriteEingangsWort, MPI_A_ReadEingangsByte,
                MPI_A_ReadEingangsWort, MPI_QRX_ReadEingangsByte},
               {Area::Outputs, MPI_A_WriteAusgangsByte, MPI_A_WriteAusgangsWort, MPI_A_ReadAusgangsByte,
                MPI_A_ReadAusgangsWort, MPI_QRX_ReadAusgangsByte},
               {Area::Flags, MPI_A_WriteMerkerByte, MPI_A_WriteMerkerWort, MPI_A_ReadMerkerByte, MPI_A_ReadMerkerWort,
                MPI_QRX_ReadMerkerByte}};
  for (const bool switched : {false, true}) {
    switchOver(switched);
    for (const auto& row : names) {
      const Buffer three = hex("A1A2A3");
      const Words two{0x1234, 0x5678};
      EXPECT_EQ(errorOf(row.writeBytes(id, 1, 3, three.data(), &error)), 0);
      EXPECT_EQ(errorOf(row.writeWords(id, 4, 2, two.data(), &error)), 0);
      EXPECT_THAT(cpu.read({row.area, 0}, 9), IsHex("00 A1A2A3 12345678 00"));
      EXPECT_EQ(errorOf(row.readBytes(id, 3, 2, bytes.data(), &error)), 0);
      EXPECT_EQ(errorOf(row.readMany(id, 6, 2, &bytes[2], &error)), 0);
      EXPECT_THAT(bytes, IsHex("A312 5678 EE ..."));
      EXPECT_EQ(errorOf(row.readWords(id, 2, 1, words.data(), &error)), 0);
      EXPECT_EQ(words[0], 0xA2A3);
      cpu.write({row.area, 0}, Buffer(9));
    }
  }
  cpu.write({Area::Peripherals, 256}, hex("6C"));
  EXPECT_EQ(errorOf(MPI_QRX_ReadPeripherieEingangsByte(id, 256, 1, bytes.data(), &error)), 0);
  EXPECT_EQ(bytes[0], 0x6C);
}

TEST_F(StatusOperands, TheLargestCallsFitThePdu) {
  const Buffer db = pattern(65535);
  cpu.putDb(1, db);
  Buffer all(db.size());
  ASSERT_EQ(errorOf(MPI_QRX_ReadDBByte(id, 0, 65535, all.data(), 1, &error)), 0);
  EXPECT_EQ(all, db);
  EXPECT_EQ(takeRequestCount(), 596U);

  EXPECT_EQ(errorOf(MPI_A_WriteDBByte(id, 0, 128, bytes.data(), 1, &error)), 0);
  EXPECT_EQ(errorOf(MPI_A_WriteDBWort(id, 128, 64, words.data(), 1, &error)), 0);
  EXPECT_EQ(takeRequestCount(), 2U);
  EXPECT_THAT(cpu.read({Area::Db, 0, 1}, 256), Each(0xEE));
}

TEST_F(StatusOperands, AMissingDbFailsOnEveryPath) {
  const uint16_t one = 1;
  const Words dbs{9, 9};
  for (const bool switched : {false, true}) {
    switchOver(switched);
    EXPECT_EQ(errorOf(MPI_A_ReadDBByte(id, 0, 300, bytes.data(), 9, &error)), switched ? 708 : 604);
    EXPECT_EQ(errorOf(MPI_A_ReadDBWort(id, 0, 1, words.data(), 9, &error)), switched ? 708 : 604);
    EXPECT_EQ(errorOf(MPI_A_WriteDBByte(id, 0, 1, bytes.data(), 9, &error)), 706);
    EXPECT_EQ(errorOf(MPI_A_WriteDBWort(id, 0, 2, words.data(), 9, &error)), 706);
  }
  EXPECT_EQ(errorOf(MPI_QRX_ReadDBByte(id, 0, 1, bytes.data(), 9, &error)), 604);
  EXPECT_EQ(errorOf(MPI_V2_ReadDBByte(id, 0, 1, bytes.data(), 9, &error)), 604);
  EXPECT_EQ(errorOf(MPI_A_MixReadDBByte(id, dbs.data(), dbs.data(), 2, bytes.data(), &error)), 604);
  EXPECT_EQ(errorOf(MPI_A_MixReadDBWort(id, dbs.data(), dbs.data(), 2, words.data(), &error)), 604);
  EXPECT_EQ(errorOf(MPI_A_WriteBitOperand(id, 0, 0, 9, 'D', &one, &error)), 706);

  cpu.putDb(9, Buffer(200));
  EXPECT_EQ(errorOf(MPI_A_ReadDBByte(id, 0, 300, bytes.data(), 9, &error)), 708);
  switchOver(false);
  EXPECT_EQ(errorOf(MPI_A_ReadDBByte(id, 0, 300, bytes.data(), 9, &error)), 604);
  EXPECT_THAT(bytes, Each(0xEE));
  EXPECT_THAT(words, Each(0xEEEE));
}

TEST_F(StatusOperands, RefusalsAndBrokenAnswersAreNoSuccess) {
  const uint16_t db = 1;
  cpu.putDb(db, Buffer(8));
  cpu.inject(sim::fault::refuse(0xD004));
  EXPECT_EQ(errorOf(MPI_A_ReadMerkerByte(id, 0, 4, bytes.data(), &error)), 0xD004);
  cpu.inject(sim::fault::setByte(35, 2), 1);
  EXPECT_EQ(errorOf(MPI_A_MixReadDBByte(id, &db, &db, 1, bytes.data(), &error)), 603);
  cpu.inject(sim::fault::setByte(39, 2), 1);
  EXPECT_EQ(errorOf(MPI_A_ReadMerkerByte(id, 0, 4, bytes.data(), &error)), 604);
  cpu.inject(sim::fault::setByte(36, 0x05), 1);
  EXPECT_EQ(errorOf(MPI_A_WriteMerkerByte(id, 0, 4, bytes.data(), &error)), 706);
  cpu.inject(sim::fault::closeConnection(), 1);
  EXPECT_EQ(errorOf(MPI_A_WriteMerkerByte(id, 0, 4, bytes.data(), &error)), 509);
  EXPECT_THAT(bytes, Each(0xEE));
}

TEST_F(StatusOperands, CancelStopsOnlyChunkedDbReadsAndOnlyOnce) {
  cpu.putDb(1, Buffer(300));
  MPI_A_SetReadDBCancelVar(id, 1);
  EXPECT_EQ(errorOf(MPI_A_ReadDBByte(id, 0, 110, bytes.data(), 1, &error)), 0);
  EXPECT_EQ(errorOf(MPI_A_ReadMerkerByte(id, 0, 300, bytes.data(), &error)), 0);
  EXPECT_EQ(errorOf(MPI_V2_ReadDBByte(id, 0, 300, bytes.data(), 1, &error)), 0);
  cpu.clearLog();

  EXPECT_EQ(errorOf(MPI_A_ReadDBByte(id, 0, 111, bytes.data(), 1, &error)), 605);
  MPI_A_SetReadDBCancelVar(id, 1);
  EXPECT_EQ(errorOf(MPI_A_ReadDBWort(id, 0, 55, words.data(), 1, &error)), 605);
  MPI_A_SetReadDBCancelVar(id, 1);
  EXPECT_EQ(errorOf(MPI_QRX_ReadDBByte(id, 0, 200, bytes.data(), 1, &error)), 605);
  EXPECT_EQ(takeRequestCount(), 0U);
  EXPECT_EQ(errorOf(MPI_QRX_ReadDBByte(id, 0, 200, bytes.data(), 1, &error)), 0);
}

TEST_F(StatusOperands, TimersAndCountersAreMaskedOrConverted) {
  cpu.write({Area::Timers, 54}, hex("F999 2123 01A5"));
  cpu.write({Area::Counters, 2}, hex("0456"));
  ASSERT_EQ(errorOf(MPI_QRX_ReadTimer(id, 0, 55, words.data(), &error)), 0);
  EXPECT_EQ(words[54], 0x3199);
  ASSERT_EQ(errorOf(MPI_QRX_ReadCounter(id, 2, 1, words.data(), &error)), 0);
  EXPECT_EQ(words[0], 0x0056);
  Words three{1, 2, 0x0FFF};
  ASSERT_EQ(errorOf(MPI_A_WriteCounter(id, 5, 3, three.data(), &error)), 0);
  EXPECT_THAT(cpu.read({Area::Counters, 5}, 6), IsHex("0001 0002 0FFF"));

  switchOver(true);
  ASSERT_EQ(errorOf(MPI_A_ReadTimer(id, 54, 3, three.data(), &error)), 0);
  EXPECT_THAT(three, ElementsAre(0xF000 + 999, 0x2000 + 123, 100));
  EXPECT_EQ(errorOf(MPI_A_ReadCounter(id, 30000, 3, three.data(), &error)), 708);
  ASSERT_EQ(errorOf(MPI_A_WriteTimer(id, 0, 3, three.data(), &error)), 0);
  EXPECT_THAT(cpu.read({Area::Timers, 0}, 6), IsHex("F999 2123 0100"));
  EXPECT_THAT(three, ElementsAre(0xF000 + 999, 0x2000 + 123, 100));
  three[2] = 1000;
  EXPECT_EQ(errorOf(MPI_A_WriteTimer(id, 0, 3, three.data(), &error)), 720);

  // The CPU has 2048 timers, so the second request of each read is refused.
  switchOver(false);
  cpu.write({Area::Timers, 1994}, hex("F999"));
  for (const bool flat : {true, false}) {
    Words many(60, 0xEEEE);
    const bool read = flat ? MPI_A_ReadTimer(id, 1994, 55, many.data(), &error)
                           : MPI_QRX_ReadTimer(id, 1994, 55, many.data(), &error);
    EXPECT_EQ(errorOf(read), 604);
    EXPECT_EQ(many[0], 0xF999);
    EXPECT_EQ(many[54], 0xEEEE);
  }
}

TEST_F(StatusOperands, MixedReadsGoInRequestsOfThirty) {
  const Buffer contents[] = {pattern(100, 1), pattern(100, 2)};
  cpu.putDb(1, contents[0]);
  cpu.putDb(2, contents[1]);
  Words dbs;
  Words addresses;
  for (uint16_t i = 0; i < 61; ++i) {
    dbs.push_back(i % 2 == 0 ? 1 : 2);
    addresses.push_back(static_cast<uint16_t>(90 - i));
  }
  ASSERT_EQ(errorOf(MPI_A_MixReadDBWort(id, dbs.data(), addresses.data(), 61, words.data(), &error)), 0);
  ASSERT_EQ(errorOf(MPI_A_MixReadDBByte(id, dbs.data(), addresses.data(), 61, bytes.data(), &error)), 0);
  EXPECT_EQ(takeRequestCount(), 6U);
  for (std::size_t i = 0; i < dbs.size(); ++i) {
    EXPECT_EQ(words[i], sim::wordAt(contents[i % 2], addresses[i]));
    EXPECT_EQ(bytes[i], contents[i % 2][addresses[i]]);
  }
}

TEST_F(StatusOperands, ABitWriteTouchesOneBit) {
  const uint16_t zero = 0;
  cpu.putDb(3, Buffer(4));
  for (const auto& [letter, byte] : {std::pair{'I', sim::Address{Area::Inputs, 2}},
                                     {'A', {Area::Outputs, 2}},
                                     {'M', {Area::Flags, 2}},
                                     {'D', {Area::Db, 2, 3}}}) {
    cpu.write(byte, hex("FF"));
    EXPECT_EQ(errorOf(MPI_A_WriteBitOperand(id, 2, 6, byte.db, letter, &zero, &error)), 0);
    EXPECT_THAT(cpu.read(byte, 1), IsHex("BF")) << letter;
    EXPECT_EQ(errorOf(MPI6_WriteBit(id, 2, 0, byte.db, letter, &zero, &error)), 0);
    EXPECT_THAT(cpu.read(byte, 1), IsHex("BE")) << letter;
  }
}

TEST_F(StatusOperands, BadArgumentsSendNothing) {
  Buffer many(65536);
  const Words ones(129, 1);
  const Words values{0, 2};
  const std::function<bool()> calls[] = {
      [&] { return MPI_A_ReadMerkerByte(id + 1, 0, 1, many.data(), &error); },
      [&] { return MPI_A_ReadMerkerByte(id, 0, 1, nullptr, &error); },
      [&] { return MPI_A_ReadMerkerByte(id, 0, 0, many.data(), &error); },
      [&] { return MPI_A_ReadMerkerByte(id, 0, 10001, many.data(), &error); },
      [&] { return MPI_A_ReadMerkerWort(id, 65534, 2, words.data(), &error); },
      [&] { return MPI_A_ReadDBByte(id, 0, 1, many.data(), 0, &error); },
      [&] { return MPI_V2_ReadDBByte(id, 0, 10001, many.data(), 1, &error); },
      [&] { return MPI_QRX_ReadDBByte(id, 0, 1, many.data(), 0, &error); },
      [&] { return MPI_QRX_ReadMerkerByte(id, 0, 65536, many.data(), &error); },
      [&] { return MPI_QRX_ReadMerkerByte(id, 65400, 137, many.data(), &error); },
      [&] { return MPI_A_WriteMerkerByte(id, 0, 129, many.data(), &error); },
      [&] { return MPI_A_WriteMerkerByte(id, 65535, 2, many.data(), &error); },
      [&] { return MPI_A_WriteTimer(id, 0, 65, words.data(), &error); },
      [&] { return MPI_A_MixReadDBWort(id, ones.data(), ones.data(), 65, words.data(), &error); },
      [&] { return MPI_A_MixReadDBByte(id, ones.data(), ones.data(), 129, many.data(), &error); },
      [&] { return MPI_A_MixReadDBByte(id, values.data(), ones.data(), 2, many.data(), &error); },
      [&] { return MPI_A_WriteBitOperand(id, 0, 8, 0, 'M', &values[0], &error); },
      [&] { return MPI_A_WriteBitOperand(id, 0, 0, 0, 'M', &values[1], &error); },
      [&] { return MPI_A_WriteBitOperand(id, 0, 0, 0, 'm', &values[0], &error); },
      [&] { return MPI_A_WriteBitOperand(id, 0, 0, 5, 'M', &values[0], &error); },
      [&] { return MPI_A_WriteBitOperand(id, 0, 0, 0, 'D', &values[0], &error); },
  };
  for (const auto& bad : calls) {
    EXPECT_EQ(errorOf(bad()), 510) << "call " << &bad - calls;
  }
  EXPECT_EQ(takeRequestCount(), 0U);
}

// The engine's runs have nothing to ask for, so they succeed whatever the PLC holds; the status reads refuse.
TEST_F(StatusOperands, ACountOfZeroAsksNothing) {
  OperandenEintrag item{TQ4_FLAGS, 0, 0, 1, 0};
  const uint16_t db = 9;
  const struct {
    std::function<bool()> call;
    int byStatus;
    int switched;
  } cases[] = {
      {[&] { return MPI6_ReadByte(id, 'D', 0, bytes.data(), 0, db, &error); }, 0, 0},
      {[&] { return MPI6_WriteWord(id, 'M', 0, words.data(), 0, 0, &error); }, 0, 0},
      {[&] { return MPI6_ReadTimer(id, 0, words.data(), 0, &error); }, 0, 0},
      {[&] { return MPI6_ReadByte(id, 'D', 0, bytes.data(), 0, 0, &error); }, 510, 510},
      {[&] { return MPI6_MixRead(id, &item, 0, &error); }, 510, 510},
      {[&] { return MPI_A_ReadDBByte(id, 0, 0, bytes.data(), db, &error); }, 510, 0},
      {[&] { return MPI_A_WriteMerkerWort(id, 0, 0, words.data(), &error); }, 510, 0},
      {[&] { return MPI_A_ReadCounter(id, 0, 0, words.data(), &error); }, 510, 0},
      {[&] { return MPI_A_MixReadDBByte(id, &db, &db, 0, bytes.data(), &error); }, 510, 510},
      {[&] { return MPI_QRX_ReadDBByte(id, 0, 0, bytes.data(), db, &error); }, 510, 510},
      {[&] { return MPI_QRX_ReadTimer(id, 0, 0, words.data(), &error); }, 510, 510},
      {[&] { return MPI_V2_ReadDBByte(id, 0, 0, bytes.data(), db, &error); }, 510, 510},
  };
  for (const bool switched : {false, true}) {
    switchOver(switched);
    cpu.clearLog();
    for (const auto& test : cases) {
      EXPECT_EQ(errorOf(test.call()), switched ? test.switched : test.byStatus) << "case " << &test - cases;
    }
    EXPECT_EQ(takeRequestCount(), 0U);
  }
  EXPECT_THAT(bytes, Each(0xEE));
  EXPECT_THAT(words, Each(0xEEEE));
}

TEST_F(StatusOperands, AFlatCallLeavesTheHostsListAlone) {
  cpu.write({Area::Flags, 0}, hex("1122"));
  Records<StrukturStatusSteuernVariable> list{{{.code = 0x0201, .inStatus = 1, .size = 2}}};
  Buffer answer(1000);
  short length = 0;
  short plcError = 0;
  ASSERT_EQ(MPI_V2_MPI_AufrufStatusVarSingleShot(id, answer.data(), &length, list.data(), &plcError, 1), 0);
  EXPECT_EQ(errorOf(MPI_A_ReadMerkerByte(id, 0, 50, bytes.data(), &error)), 0);
  EXPECT_EQ(MPI_V2_MPI_StatusVarDatenVomAGAuswerten(id, answer.data(), length, list.data(), 0), 1);
  EXPECT_EQ(list[0].valueRead, 0x1122U);
}

}  // namespace
}  // namespace tq4::test
