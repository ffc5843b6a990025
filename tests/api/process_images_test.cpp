/*
 * Has the library turn masks of used image bytes into lists of variables or of pointers, and
 * exchanges process images with a simulated CPU by means of these lists. A mask has one byte per
 * image byte, where 1 marks a byte in use. The two list types run a library builder in their
 * constructors and keep its output, so a test makes a list first and then hands its raw arrays and
 * counts to the read or write call. Tests of the builders compare the lists alone, while those of
 * the fixture look at what the CPU holds and which requests it got. Refusals come from cutting the
 * CPU's flags area short or from an injected fault.
 */
#include "api/services.h"
#include "tq4/mpi6.h"
#include "tq4/operand.h"
#include "tq4/panotest.h"

namespace tq4::test {
namespace {

using sim::Area;
using sim::Buffer;
using testing::Each;
using testing::ElementsAre;

// Starts from zeros and marks the listed bytes; at() makes a position outside the mask throw
// instead of writing past it.
Buffer maskOf(std::size_t size, std::initializer_list<std::size_t> used) {
  Buffer mask(size);
  for (const std::size_t byte : used) {
    mask.at(byte) = 1;
  }
  return mask;
}

// The library takes the last valid index, not the size: 128 bytes give 127. The image must not be
// empty, since 0 - 1 is cut to 65535.
unsigned short highestOf(const Buffer& image) { return static_cast<unsigned short>(image.size() - 1); }

// Owns the records that a builder hands out and gives them back to the library when it goes out of
// scope, also when the build failed halfway. Copying is deleted because two owners would delete
// the same records.
struct VariableList {
  // The parameter decays to a function pointer, so the status and the control builder both fit.
  VariableList(decltype(PanoTest_VarStructsFuerStatusZusammenstellen) build, const Buffer& processMask,
               const Buffer& flagMask)
      : built{build(processMask.data(), flagMask.data(), highestOf(flagMask), records.data(), &count)} {}
  VariableList(const VariableList&) = delete;
  ~VariableList() { PanoTest_StatusSteuernVarStructsLoeschen(records.data(), &count); }

  // Reads the first `count` entries only; the slots behind them may still be null.
  [[nodiscard]] std::vector<std::string> texts() const {
    std::vector<std::string> all;
    std::transform(records.begin(), records.begin() + count, std::back_inserter(all),
                   [](const auto* record) { return record->text; });
    return all;
  }

  // The declaration order matters: `records` and `count` must be initialized before `built`, whose
  // initializer has the builder fill them.
  std::vector<StrukturStatusSteuernVariable*> records{200, nullptr};
  int count = 0;
  bool built;
};

// Arrays of exactly the documented sizes.
struct PointerLists {
  PointerLists(decltype(PanoTest_StatusPointerZusammenstellen) build, const Buffer& processMask,
               const Buffer& flagMask) {
    // The closest that two pointers can start. Reading bridges gaps of up to 12 bytes, so separate
    // runs start at least 14 apart; writing bridges none, so they start at least 2 apart. For 128
    // bytes that makes 127 / 14 + 1 = 10 pointers to read, or 127 / 2 + 1 = 64 to write.
    const std::size_t spacing = build == PanoTest_StatusPointerZusammenstellen ? 14 : 2;
    // A pointer takes 10 bytes.
    process.resize(10 * (highestOf(processMask) / spacing + 1));
    flags.resize(10 * (highestOf(flagMask) / spacing + 1));
    EXPECT_TRUE(build(processMask.data(), flagMask.data(), highestOf(processMask), highestOf(flagMask), 240,
                      process.data(), &processCount, flags.data(), &flagCount));
    // Cut to what was filled in, so that a comparison with the whole buffer also checks the number
    // of pointers.
    process.resize(10 * std::size_t{processCount});
    flags.resize(10 * std::size_t{flagCount});
  }

  Buffer process;
  Buffer flags;
  unsigned short processCount = 0;
  unsigned short flagCount = 0;
};

TEST(ProcessImageLists, DoubleWordsStayInsideTheImage) {
  // A record covers four bytes from its address. AD000 takes in bytes 0 and 1; byte 126 would need
  // 126 to 129, so the record moves back to AD124, which covers 127 too. In the ten flag bytes, 9
  // likewise gives MD006, overlapping MD004.
  const VariableList status{PanoTest_VarStructsFuerStatusZusammenstellen, maskOf(128, {0, 1, 5, 126, 127}),
                            maskOf(10, {4, 9})};
  EXPECT_THAT(status.texts(), ElementsAre("AD000", "AD005", "AD124", "MD004", "MD006"));

  // No double word fits into three flag bytes, so the build fails, but the record made for the
  // inputs before that stays in the list.
  const VariableList tooSmall{PanoTest_VarStructsFuerSteuernZusammenstellen, maskOf(128, {3}), maskOf(3, {1})};
  EXPECT_FALSE(tooSmall.built);
  EXPECT_THAT(tooSmall.texts(), ElementsAre("ED003"));

  // 128 / 4 + 1000 / 4 = 282 records are wanted; the count has to stop at the 200 slots there are.
  const VariableList tooLong{PanoTest_VarStructsFuerSteuernZusammenstellen, Buffer(128, 1), Buffer(1000, 1)};
  EXPECT_FALSE(tooLong.built);
  EXPECT_EQ(tooLong.count, 200);
}

TEST(ProcessImageLists, ReadsBridgeGapsAndWritesDoNot) {
  // Bytes 0 and 13 have 12 unused ones between them and become one pointer of 14 bytes. Bytes 0
  // and 14 have 13 between them and stay apart; the second address is in bits, 14 * 8 = 0x70.
  const PointerLists read{PanoTest_StatusPointerZusammenstellen, maskOf(128, {0, 13}), maskOf(15, {0, 14})};
  EXPECT_THAT(read.process, IsHex("1002 000E 0000 82 000000"));
  EXPECT_THAT(read.flags, IsHex("1002 0001 0000 83 000000  1002 0001 0000 83 000070"));

  // A bridged gap would overwrite byte 11, which the mask leaves out, so bytes 10 and 12 keep
  // their own pointers. The solid run of 205 bytes is cut after 204 (0xCC), and the last byte
  // stands at bit 204 * 8 = 0x660.
  const PointerLists write{PanoTest_SteuernPointerZusammenstellen, maskOf(128, {10, 12}), Buffer(205, 1)};
  EXPECT_THAT(write.process, IsHex("1002 0001 0000 81 000050  1002 0001 0000 81 000060"));
  EXPECT_THAT(write.flags, IsHex("1002 00CC 0000 83 000000  1002 0001 0000 83 000660"));
}

// Connects over the ISO transport and keeps the numbers of the permanent jobs between calls, so
// that a second write can end what the first one started.
class ProcessImages : public testing::Test, protected Connected {
 protected:
  ProcessImages() : Connected{isoTransport()} {}

  bool writePermanently(VariableList& list, const Buffer& inputs, const Buffer& flags) {
    return PanoTest_StatusDerEingaengePermanentSchreiben(id, list.records.data(), &list.count, inputs.data(),
                                                         flags.data(), jobs.data(), &jobCount, 1);
  }

  // Counts over the whole log since it was last cleared, by the byte at offset 16. at() throws on
  // a PDU of fewer than 17 bytes.
  std::size_t endRequests() {
    const std::vector<Buffer> requests = cpu.received();
    return std::count_if(requests.begin(), requests.end(), [](const Buffer& pdu) { return pdu.at(16) == 0x0F; });
  }

  // Bytes from `size` on no longer exist in the CPU, so that access to them is refused; those
  // before keep their values.
  void shrinkFlags(std::size_t size) {
    cpu.with([&](sim::State& state) { state.areas[Area::Flags].resize(size); });
  }

  // Room for exactly the 19 jobs into which a full list of 200 records is split.
  std::array<unsigned short, 19> jobs{};
  int jobCount = 0;
};

// The simulated CPU objects to every request and answer beyond the PDU size.
TEST_F(ProcessImages, PointersExchangeALargeSparseImage) {
  const Buffer image = pattern(16000, 1);
  Buffer mask(image.size());
  // The gaps are 16 bytes in the first band and 18 in the second, too long to bridge. In the third
  // they are 12, so reading joins the single bytes while writing keeps them apart.
  for (std::size_t byte = 0; byte < mask.size(); ++byte) {
    // Single bytes, odd runs, bridged gaps that grow a run beyond its limit, and a long solid run.
    mask[byte] = byte < 4000    ? byte % 17 == 0
                 : byte < 8000  ? byte % 23 < 5
                 : byte < 12000 ? byte % 13 == 0
                                : byte % 1000 < 700;
  }

  // The process mask is a single unused byte, as highestOf() needs one, and yields no pointers.
  const PointerLists write{PanoTest_SteuernPointerZusammenstellen, Buffer(1), mask};
  ASSERT_TRUE(PanoTest_StatusDerEingaengeSchreiben_OP_Protokoll(id, write.flags.data(), write.flagCount, image.data(),
                                                                highestOf(image), 240));
  // Multiplying by the mask leaves 0 where a byte is unused, so a write that strayed into a gap
  // would show.
  Buffer expected(image.size());
  std::transform(image.begin(), image.end(), mask.begin(), expected.begin(), std::multiplies<std::uint8_t>{});
  EXPECT_EQ(cpu.read({Area::Flags, 0}, image.size()), expected);

  cpu.write({Area::Outputs, 0}, pattern(128, 2));
  // Bytes read along in a bridged gap are 0 in the CPU, as is the fresh destination, so the same
  // expected image serves here.
  const PointerLists read{PanoTest_StatusPointerZusammenstellen, Buffer(128, 1), mask};
  Buffer outputs(128);
  Buffer flags(image.size());
  ASSERT_TRUE(PanoTest_StatusDerAusgaengeHolen_OP_Protokoll(id, read.process.data(), read.processCount,
                                                            read.flags.data(), read.flagCount, outputs.data(),
                                                            flags.data(), 127, highestOf(flags), 240));
  EXPECT_EQ(outputs, pattern(128, 2));
  EXPECT_EQ(flags, expected);
}

TEST_F(ProcessImages, AHostsOwnPointersAreSplitCutAndChecked) {
  // One pointer to 0x200 = 512 bytes, longer than a PDU of 240 and than the image of 300.
  const Buffer beyondTheImage = hex("1002 0200 0000 83 000000");
  Buffer image = pattern(300);
  ASSERT_TRUE(PanoTest_StatusDerEingaengeSchreiben_OP_Protokoll(id, beyondTheImage.data(), 1, image.data(), 299, 240));
  EXPECT_EQ(cpu.read({Area::Flags, 0}, 300), image);
  // 300 + 212 = 512: the rest of what the pointer names must stay untouched.
  EXPECT_THAT(cpu.read({Area::Flags, 300}, 212), Each(0));

  Buffer fetched(300);
  const auto fetch = [&](const Buffer& item) {
    return PanoTest_StatusDerAusgaengeHolen_OP_Protokoll(id, nullptr, 0, item.data(), 1, nullptr, fetched.data(), 0,
                                                         299, 240);
  };
  ASSERT_TRUE(fetch(beyondTheImage));
  EXPECT_EQ(fetched, image);
  // The second byte of the item is 04 instead of 02, which the library does not accept.
  EXPECT_FALSE(fetch(hex("1004 0001 0000 83 000000")));

  shrinkFlags(100);
  cpu.clearLog();
  EXPECT_FALSE(fetch(beyondTheImage));
  EXPECT_EQ(fetched, image);
  EXPECT_FALSE(PanoTest_StatusDerEingaengeSchreiben_OP_Protokoll(id, beyondTheImage.data(), 1, image.data(), 299, 240));
  // Two requests for the two calls: neither goes on after its first refusal.
  EXPECT_EQ(cpu.received().size(), 2U);
}

TEST_F(ProcessImages, VariablesAreFetchedChunkByChunk) {
  cpu.write({Area::Outputs, 0}, pattern(128, 1));
  cpu.write({Area::Flags, 0}, pattern(112, 2));
  // Two output records and 112 / 4 = 28 flag records, 30 in all, which the item counts 12 + 11 + 7
  // below add up to.
  VariableList list{PanoTest_VarStructsFuerStatusZusammenstellen, maskOf(128, {0, 4}), Buffer(112, 1)};
  Buffer outputs(128);
  Buffer flags(112);
  const auto fetch = [&] {
    return PanoTest_StatusDerAusgaengeHolen(id, list.records.data(), &list.count, outputs.data(), flags.data());
  };
  ASSERT_TRUE(fetch());
  EXPECT_THAT(outputs, IsHex(toHex(pattern(8, 1)) + " 00 ..."));
  EXPECT_EQ(flags, pattern(112, 2));
  std::vector<int> itemCounts;
  for (const Buffer& request : cpu.received()) {
    itemCounts.push_back(sim::wordAt(request, 50));
  }
  EXPECT_THAT(itemCounts, ElementsAre(12, 11, 7));

  // The first chunk holds the two outputs and ten flag double words, which are exactly these 40
  // bytes. The second starts at MD040 and is refused, so the filler 0xEE must survive from there
  // on.
  shrinkFlags(40);
  std::fill(flags.begin(), flags.end(), 0xEE);
  EXPECT_FALSE(fetch());
  Buffer firstChunkOnly = pattern(40, 2);
  firstChunkOnly.resize(flags.size(), 0xEE);
  EXPECT_EQ(flags, firstChunkOnly);
}

TEST_F(ProcessImages, VariablesAreWrittenOnce) {
  const Buffer image = pattern(128);
  VariableList list{PanoTest_VarStructsFuerSteuernZusammenstellen, Buffer(128, 1), maskOf(128, {100})};
  ASSERT_TRUE(PanoTest_StatusDerEingaengeSchreiben(id, list.records.data(), &list.count, image.data()));
  EXPECT_EQ(cpu.read({Area::Inputs, 0}, 128), image);
  // Takes away MD100, the only flag record in the list.
  shrinkFlags(100);
  EXPECT_FALSE(PanoTest_StatusDerEingaengeSchreiben(id, list.records.data(), &list.count, image.data()));
}

TEST_F(ProcessImages, PermanentJobsReplaceTheOldOnes) {
  // 32 input and 168 flag records fill the 200 slots.
  VariableList list{PanoTest_VarStructsFuerSteuernZusammenstellen, Buffer(128, 1), Buffer(672, 1)};
  ASSERT_TRUE(writePermanently(list, pattern(128, 1), pattern(672, 2)));
  EXPECT_EQ(jobCount, 19);
  EXPECT_EQ(cpu.read({Area::Inputs, 0}, 128), pattern(128, 1));
  EXPECT_EQ(cpu.read({Area::Flags, 0}, 672), pattern(672, 2));

  // Hits the first request of the next call, which ends an old job. The call reports failure, yet
  // has to end the other 18 and start the new ones, as the new flag values show.
  cpu.inject(sim::fault::refuse(0xD0A5));
  EXPECT_FALSE(writePermanently(list, pattern(128, 3), pattern(672, 4)));
  EXPECT_EQ(endRequests(), 19U);
  EXPECT_EQ(jobCount, 19);
  EXPECT_EQ(cpu.read({Area::Flags, 0}, 672), pattern(672, 4));
}

TEST_F(ProcessImages, ARejectedPermanentJobIsNotLeftRunning) {
  // Of the 14 flag double words, the twelve up to MD044 exist and MD048 and MD052 do not. One job
  // stays, and the single end request is for the one that was rejected.
  shrinkFlags(48);
  VariableList list{PanoTest_VarStructsFuerSteuernZusammenstellen, Buffer(128), Buffer(56, 1)};
  EXPECT_FALSE(writePermanently(list, Buffer(128), Buffer(56)));
  EXPECT_EQ(jobCount, 1);
  EXPECT_EQ(endRequests(), 1U);
}

TEST_F(ProcessImages, MixedListsGoThroughTheEngine) {
  TQ4_ULONG codes[] = {TQ4_INPUTS, TQ4_FLAGS};
  TQ4_ULONG addresses[] = {3, 20};
  TQ4_ULONG dbs[] = {0, 0};
  TQ4_ULONG widths[] = {1, 4};
  const TQ4_ULONG given[] = {0x5A, 0x01020304};
  TQ4_ULONG found[2] = {};
  unsigned short error = 0;
  ASSERT_TRUE(PanoTest_MixWrite_2(id, codes, addresses, dbs, widths, given, 2, &error));
  ASSERT_TRUE(PanoTest_MixRead_2(id, codes, addresses, dbs, widths, found, 2, &error));
  EXPECT_THAT(found, testing::ElementsAreArray(given));

  const uint32_t others[] = {0xA5, 0x04030201};
  // The rows are area codes, addresses, DB numbers, widths and room for the values read back.
  uint32_t flat[][2] = {{TQ4_INPUTS, TQ4_FLAGS}, {3, 20}, {0, 0}, {1, 4}, {}};
  ASSERT_TRUE(MPI6_MixWrite_2(id, flat[0], flat[1], flat[2], flat[3], others, 2, &error));
  // The CPU stores the value with its highest byte first.
  EXPECT_THAT(cpu.read({Area::Flags, 20}, 4), IsHex("04030201"));
  ASSERT_TRUE(MPI6_MixRead_2(id, flat[0], flat[1], flat[2], flat[3], flat[4], 2, &error));
  EXPECT_THAT(flat[4], testing::ElementsAreArray(others));
}

}  // namespace
}  // namespace tq4::test
