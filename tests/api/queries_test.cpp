/*
 * Puts a host's queries to a simulated CPU over every transport in turn: system status lists,
 * diagnostic buffer, cycle times, block directories and the stacks of a stopped CPU. A test sets
 * up the CPU's state, calls the library and compares the outcome and the buffers it filled. Some
 * calls hand over the raw answer, which a second call evaluates; others join several answers into
 * one list. Faults injected before a call refuse, drop, lengthen, repeat or alter chosen answers,
 * to show that a joined list is whole or the call fails, and that a copy answers no later request.
 */
#include <numeric>

#include "api/programs.h"
#include "api/services.h"
#include "harness/job_records.h"

namespace tq4::test {
namespace {

using sim::BlockType;
using sim::Buffer;
using testing::ElementsAre;
using testing::FieldsAre;

TEST_P(Services, SzlAnswerStandsBehindTheTransportsPrefix) {
  Buffer answer(2000);
  short length = 0;
  unsigned short followUp = 0;
  const auto read = [&](unsigned short list) {
    return outcomeOf([&](short* error) {
      return MPI_V2_MPI_InfoUeberAGAbfragen(id, answer.data(), list, 0, &length, error, &followUp, 0);
    });
  };

  // Whether the result shows a refusal too is the transport's affair.
  EXPECT_EQ(read(0x0BAD).errorWord, 0xD401);

  ASSERT_EQ(read(0x0424), kDone);
  // The lengths nest. The data part has 0x20 = 32 bytes: 4 of its own head and 0x1C = 28 of the
  // list, which are 8 of list head and one record of 0x14 = 20. The reference and the sequence
  // number vary and are left open.
  EXPECT_THAT(sim::from(sim::slice(answer, 0, length), GetParam().answerPrefix),
              IsHex("32 07 0000 ??00 000C 0020  000112 08 12 84 01 ?? 0000 0000  FF 09 001C  0424 0000 0014 0001"
                    "5144 FF 08 00000000 00000000 2402291337421235"));
}

// Bytes that a frame carries behind the PDU are not the PDU's: the host gets the answer as long as its header says.
TEST_P(Services, BytesBehindAPduNeverReachTheHost) {
  Buffer answer(2000);
  short length = 0;
  unsigned short followUp = 0;
  const auto read = [&] {
    return outcomeOf([&](short* error) {
      return MPI_V2_MPI_InfoUeberAGAbfragen(id, answer.data(), 0x0424, 0, &length, error, &followUp, 0);
    });
  };
  ASSERT_EQ(read(), kDone);
  // Kept apart because the second read overwrites `length`.
  const short plain = length;
  cpu.inject(sim::fault::lengthenBy(40));
  ASSERT_EQ(read(), kDone);
  EXPECT_EQ(length, plain);
}

TEST_P(Services, LongSzlIsReadWhole) {
  // With its head the list fills one answer exactly, spills a record into a second, and needs twelve.
  for (const std::size_t size : {206, 208, 2500}) {
    // With the 8 bytes of list head, 206 makes the 214 that one answer holds, 208 makes 216 and
    // leaves a record of two bytes over, and 2500 makes 2508, which takes twelve answers.
    SCOPED_TRACE(size);
    const Buffer records = pattern(size);
    cpu.setSzl(0x0037, 2, sim::Szl{2, records});
    Buffer list(3000);
    unsigned short length = 0;
    ASSERT_EQ(call(MPI_V2_MPI_GetCP343Ethernet_ProjektierteVerbindungen_SZL, list.data(), &length, short{3000},
                   static_cast<unsigned short>(0x0037), static_cast<unsigned short>(2)),
              kDone);
    list.resize(length);
    // The head is the list's number, its index, the record length 2 and the record count, here
    // 103, 104 or 1250.
    EXPECT_EQ(list, static_cast<Buffer>(sim::Builder{}.word(0x0037).word(2).word(2).word(size / 2).append(records)));
  }
}

TEST_P(Services, SzlRefusedHalfwayIsReported) {
  Buffer list(1000);
  unsigned short length = 0;
  // The 1 lets the first answer through, so the refusal meets the second. The part already fetched
  // must not be reported as a list: the length stays 0.
  cpu.inject(sim::fault::refuse(0xD406), 1);
  EXPECT_EQ(call(MPI_V2_MPI_GetIdentifikationsSZL, list.data(), short{1000}, &length).errorWord, 0xD406);
  EXPECT_EQ(length, 0);
}

TEST_P(Services, ReadsTheDiagnosticBuffer) {
  std::vector<unsigned short> events(120);
  // Consecutive IDs, so that an entry lost, doubled or out of place where answers are joined would
  // show.
  std::iota(events.begin(), events.end(), static_cast<unsigned short>(0x4300));
  cpu.with([&](sim::State& state) { state.diagnosticBuffer = events; });
  Records<DiagnosePufferStruct> entries{std::vector<DiagnosePufferStruct>(events.size())};
  Buffer room(3000);
  short stored = 0;
  short total = 0;
  int full = 0;

  ASSERT_EQ(call(MPI_V2_MPI_GetDiagnosePuffer, room.data(), short{3000}, entries.data(), 0, entries.count(), &stored,
                 &total, &full),
            kDone);
  EXPECT_EQ(stored, 120);
  EXPECT_EQ(entries.field(&DiagnosePufferStruct::eventId), events);
}

// The refusal of the first list is a failed call on some transports, and has to be passed over on all.
TEST_P(Services, ReadsCycleTimesOfACpuWithoutOb80) {
  // Removes the list that holds the cycle time limit.
  cpu.setSzl(0x0222, 0x50, std::nullopt);
  // Starts at 1 so that the 0 expected below must have been written by the call.
  unsigned short limit = 1;
  unsigned short longest = 0;
  unsigned short shortest = 0;
  unsigned short previous = 0;
  std::array<unsigned short, 4> start{};
  EXPECT_EQ(call(MPI_V2_MPI_GetZyklusDaten, &limit, &longest, &shortest, &previous, start.data()), kDone);
  EXPECT_THAT(std::tie(limit, longest, shortest, previous), FieldsAre(0, 9, 2, 5));
}

TEST_P(Services, AHostFetchesAndEvaluatesListsItself) {
  Buffer answer(2000);
  short length = 0;
  // Fetches the raw answer only. The evaluating calls below get the same buffer and its length, so
  // each has to run before the next fetch overwrites them.
  const auto fetch = [&](unsigned short index) {
    unsigned short followUp = 0;
    return outcomeOf([&](short* error) {
      return MPI_V2_MPI_InfoUeberAGAbfragen(id, answer.data(), 0x0222, index, &length, error, &followUp, 0);
    });
  };
  std::array<unsigned short, 4> times{};
  std::array<unsigned short, 4> start{};
  ASSERT_EQ(fetch(0x50), kDone);
  // Index 0x50 yields the limit of 150 that is missing in the test above; index 0x01 yields the
  // three measured times and the start information.
  EXPECT_EQ(MPI_V2_MPI_Auswerten_SZL_0222_0050(answer.data(), &times[0], length), 1);
  ASSERT_EQ(fetch(0x01), kDone);
  EXPECT_EQ(MPI_V2_MPI_Auswerten_SZL_0222_0001(answer.data(), &times[1], &times[2], &times[3], start.data(), length),
            1);
  EXPECT_THAT(times, ElementsAre(150, 9, 2, 5));

  unsigned short listLength = 0;
  ASSERT_EQ(call(MPI_V2_MPI_GetCPUFehlerLEDsSZL, answer.data(), short{1000}, &listLength), kDone);
  // Drops what the earlier, raw answers left behind the list, whose head announces six records of
  // four bytes.
  answer.resize(listLength);
  EXPECT_THAT(answer, IsHex("0019 0000 0004 0006  0001 0000  0004 0100 ..."));
}

std::vector<unsigned short> numbersIn(const BausteinlisteStruct& list) {
  return {list.numbers, list.numbers + list.count};
}

TEST_P(Services, DirectoryHoldsEveryBlock) {
  std::vector<unsigned short> dbs;
  // Steps of 31 spread the numbers over the whole range. The last is 1 + 2099 * 31 = 65070, and
  // even the step after it stays within 16 bits, so nothing wraps round.
  for (unsigned short number = 1; dbs.size() < 2100; number += 31) {
    dbs.push_back(number);
    cpu.putDb(number, {});
  }
  for (const sim::BlockId block : {sim::BlockId{BlockType::OB, 1},
                                   {BlockType::OB, 35},
                                   {BlockType::FC, 2},
                                   {BlockType::SDB, 1000},
                                   {BlockType::SFB, 4},
                                   {BlockType::SFC, 20}}) {
    cpu.putBlock(sim::makeBlock(block, {}));
  }

  // Value-initialized, so the counts start at 0; no FB exists, and its list has to stay empty.
  const auto directory = std::make_unique<BausteinverzeichnisStruct>();
  ASSERT_EQ(call(MPI_V2_MPI_GetBausteinverzeichnis_AG, directory.get()), kDone);
  EXPECT_THAT(numbersIn(directory->OB), ElementsAre(1, 35));
  EXPECT_THAT(numbersIn(directory->FB), ElementsAre());
  EXPECT_THAT(numbersIn(directory->FC), ElementsAre(2));
  EXPECT_EQ(numbersIn(directory->DB), dbs);
  EXPECT_THAT(numbersIn(directory->SDB), ElementsAre(1000));
  EXPECT_THAT(numbersIn(directory->SFB), ElementsAre(4));
  EXPECT_THAT(numbersIn(directory->SFC), ElementsAre(20));

  *directory = {};
  // The directory was emptied just before, so that numbers left from the first call cannot pass
  // for this one's.
  ASSERT_EQ(call(MPI_V2_MPI_GetDBBausteinverzeichnis_AG, directory.get()), kDone);
  EXPECT_EQ(numbersIn(directory->DB), dbs);

  // The counts and two parts of the list get through.
  cpu.inject(sim::fault::refuse(0xD20C), 3);
  EXPECT_NE(call(MPI_V2_MPI_GetDBBausteinverzeichnis_AG, directory.get()), kDone);
}

// The userdata answers of one function, after `skip` others.
sim::PduPredicate answerOf(std::uint8_t group, std::uint8_t subfunction, int skip) {
  // The order of the conditions matters: the size is checked before bytes 15 and 16 are read, and
  // `skip` is counted down only by PDUs that match. With skip = 1 the first match makes it 0 and
  // the second fires; after that it is negative, so later matches do not fire. The count lives in
  // the predicate, so each fault needs a new one.
  return [=](sim::View pdu) mutable {
    return pdu.size() > 16 && pdu[1] == 7 && pdu[15] == (0x80 | group) && pdu[16] == subfunction && skip-- == 0;
  };
}

// In byte 15 of an answer the group stands with the top bit set: 3 becomes 0x83, and 4 becomes
// 0x84.
constexpr std::uint8_t kBlockFunctions = 3;
constexpr std::uint8_t kBlockList = 2;
constexpr std::uint8_t kCpuFunctions = 4;
constexpr std::uint8_t kReadSzl = 1;

// A peer that sends an answer twice must not get its records into a list twice, nor leave the copy for the next call.
TEST_P(Services, ARepeatedAnswerNeverEntersAJoinTwice) {
  if (GetParam().kind == TQ4_PC_ADAPTER) {
    GTEST_SKIP() << "the adapter numbers and acknowledges each telegram, so it cannot repeat one";
  }
  // Enough blocks that their list takes more than one answer, so that the second can be struck as
  // well.
  std::vector<unsigned short> dbs;
  for (unsigned short number = 1; dbs.size() < 60; ++number) {
    dbs.push_back(number);
    cpu.putDb(number, {});
  }
  // 608 bytes with the list head, which is three answers of at most 214.
  const Buffer records = pattern(600);
  cpu.setSzl(0x0037, 2, sim::Szl{2, records});
  const auto directory = std::make_unique<BausteinverzeichnisStruct>();
  Buffer list(3000);
  unsigned short length = 0;
  const auto readSzl = [&] {
    // Reset so that a failed call cannot leave the length of an earlier one.
    length = 0;
    return call(MPI_V2_MPI_GetCP343Ethernet_ProjektierteVerbindungen_SZL, list.data(), &length, short{3000},
                static_cast<unsigned short>(0x0037), static_cast<unsigned short>(2));
  };

  for (const int answer : {0, 1}) {
    SCOPED_TRACE(answer);
    *directory = {};
    cpu.inject(sim::fault::repeat(), answerOf(kBlockFunctions, kBlockList, answer));
    EXPECT_EQ(call(MPI_V2_MPI_GetDBBausteinverzeichnis_AG, directory.get()), kDone);
    EXPECT_EQ(numbersIn(directory->DB), dbs);

    cpu.inject(sim::fault::repeat(), answerOf(kCpuFunctions, kReadSzl, answer));
    EXPECT_EQ(readSzl(), kDone);
    EXPECT_EQ(Buffer(list.begin(), list.begin() + length),
              static_cast<Buffer>(sim::Builder{}.word(0x0037).word(2).word(2).word(300).append(records)));
    // Without this the test would also pass if the predicate had matched nothing and no answer had
    // been repeated.
    EXPECT_EQ(cpu.armedFaults(), 0U);
  }

  // The parts of an upload: three of them.
  const Buffer block = sim::makeBlock({BlockType::DB, 7}, pattern(428));
  // Replaces DB 7, which is among the 60, so the directory expected at the end stays the same.
  cpu.putBlock(block);
  // In the host's buffer the block stands behind the transport's prefix and 18 bytes more, and
  // `length` counts these too.
  const std::size_t prefix = GetParam().answerPrefix + 18;
  for (const int part : {0, 1, 2}) {
    SCOPED_TRACE(part);
    // Matches acknowledgements with data (type 3) whose function byte is 0x1E, those that carry
    // the parts of the upload.
    cpu.inject(sim::fault::repeat(), [skip = part](sim::View pdu) mutable {
      return pdu.size() > 12 && pdu[1] == 3 && pdu[12] == 0x1E && skip-- == 0;
    });
    Buffer uploaded(prefix + block.size());
    length = 0;
    EXPECT_EQ(call(MPI_V2_MPI_BausteinEmpfangen, hex("'0A00007'").data(), uploaded.data(), &length,
                   static_cast<unsigned short>(uploaded.size())),
              kDone);
    EXPECT_EQ(Buffer(uploaded.begin() + static_cast<std::ptrdiff_t>(prefix), uploaded.begin() + length), block);
  }
  *directory = {};
  // A copy of the last upload part may still be waiting; this call must pass it over.
  EXPECT_EQ(call(MPI_V2_MPI_GetDBBausteinverzeichnis_AG, directory.get()), kDone);
  EXPECT_EQ(numbersIn(directory->DB), dbs);

  // Where telegrams carry no numbers, only the reference tells that a part answers the request for it.
  if (GetParam().kind != TQ4_NETLINK) {
    // Byte 4 belongs to the reference. The first part arrives unchanged and the second with a
    // foreign reference, so the call must fail rather than join it.
    cpu.inject(sim::fault::setByte(4, 0x01), answerOf(kBlockFunctions, kBlockList, 1));
    EXPECT_NE(call(MPI_V2_MPI_GetDBBausteinverzeichnis_AG, directory.get()).result, 0);
    cpu.inject(sim::fault::setByte(4, 0x01), answerOf(kCpuFunctions, kReadSzl, 1));
    EXPECT_NE(readSzl().result, 0);
  }
}

TEST_P(Services, DescribesABlock) {
  cpu.putDb(300, Buffer(1234));
  Buffer answer(500);
  Buffer codeTime(6);
  Buffer interfaceTime(6);
  std::array<unsigned short, 4> lengths{};
  // The block is named twice, as characters and as bytes: '0A00300' and 0A 012C both mean DB 300.
  const auto describe = [&](const char* characters, const char* bytes) {
    return call(MPI_V2_MPI_BausteinDatenImAGAbfragen, answer.data(), hex(characters).data(), hex(bytes).data(),
                codeTime.data(), interfaceTime.data(), &lengths[0], &lengths[1], &lengths[2], &lengths[3]);
  };

  // DB 301 does not exist, so the CPU's refusal has to reach the caller.
  EXPECT_EQ(describe("'0A00301'", "0A 012D"), refusedWith(0xD209));
  ASSERT_EQ(describe("'0A00300'", "0A 012C"), kDone);
  EXPECT_THAT(codeTime, IsHex("02932E00 2DCE"));
  EXPECT_THAT(interfaceTime, IsHex("000003E8 0891"));
  EXPECT_THAT(lengths, ElementsAre(0, 0, 0, 1234));
}

// A PLC that repeats an answer, at once or a whole round of references later: the copy answers no later request.
TEST_P(Services, ARepeatedAnswerAnswersNoLaterRequest) {
  Buffer answer(9000);
  short length = 0;
  const auto szl = [&](unsigned short list, unsigned short index) {
    unsigned short followUp = 0;
    return outcomeOf([&](short* error) {
      return MPI_V2_MPI_InfoUeberAGAbfragen(id, answer.data(), list, index, &length, error, &followUp, 0);
    });
  };
  // Fetches the list and evaluates it in a second call. A failure of either gives an empty vector,
  // which matches neither of the expected lists.
  const auto blockList = [&](unsigned short type) {
    std::vector<short> numbers(2100);
    short count = 0;
    if (call(MPI_V2_MPI_BausteineEinesTypsImAGAbfragen, answer.data(), type, &length) != kDone ||
        !MPI_V2_MPI_Auswerten_BausteineEinesTypsImAG(id, answer.data(), length, numbers.data(), &count)) {
      return std::vector<short>{};
    }
    numbers.resize(count);
    return numbers;
  };

  // A refusal leaves the reference as it was, so the next request has the same bytes.
  cpu.inject(sim::fault::repeat());
  EXPECT_EQ(szl(0x0999, 0).errorWord, 0xD401);
  EXPECT_EQ(szl(0x0111, 1), kDone);
  EXPECT_EQ(szl(0x0111, 1), kDone);

  // The type is two characters in one word: 0x30 0x41 is '0A', the same prefix by which DBs are
  // named above.
  constexpr unsigned short kDbs = 0x3041;
  constexpr unsigned short kObs = 0x3038;
  for (const std::uint16_t number : {std::uint16_t{1}, std::uint16_t{2}, std::uint16_t{3}}) {
    cpu.putDb(number, {});
    // The OBs get numbers from 1001, so a DB list taken for the answer to the OB request would be
    // recognized.
    cpu.putBlock(sim::makeBlock({BlockType::OB, static_cast<std::uint16_t>(number + 1000U)}, {}));
  }
  // The word at offset 3 takes in byte 4, the part of the reference that changes from request to
  // request.
  const auto lastReference = [&] { return sim::wordAt(cpu.received().back(), 3); };
  ASSERT_EQ(szl(0x0111, 1), kDone);
  // The block list request takes the reference after this one. Once the loop below has come back
  // to this value, the next request carries the same reference as the held copy.
  const std::uint16_t beforeTheList = lastReference();
  cpu.inject(sim::fault::repeatOnRelease());
  EXPECT_THAT(blockList(kDbs), ElementsAre(1, 2, 3));
  // The references come round again; nothing else tells the requests apart.
  for (int request = 0; request < 1000 && (request == 0 || lastReference() != beforeTheList); ++request) {
    // At least one request is made before references are compared, and the limit of 1000 ends the
    // loop if the value never returns.
    ASSERT_EQ(szl(0x0111, 1), kDone);
  }
  // Lets the copy of the DB list go just before the OB list is asked for under the same reference.
  cpu.release();
  EXPECT_THAT(blockList(kObs), ElementsAre(1001, 1002, 1003));
}

TEST_P(Services, ReadsTheBlockStack) {
  Records<BStackDatenStruct> entries{std::vector<BStackDatenStruct>(61)};
  short count = 0;
  // The CPU is still running and has no stack to show.
  EXPECT_EQ(call(MPI_V2_MPI_GetBStackDatenVomAG, entries.data(), &count), refusedWith(0xD081));

  // One answer; one answer and two pushes.
  for (const std::uint16_t depth : {std::uint16_t{2}, std::uint16_t{30}}) {
    SCOPED_TRACE(depth);
    stopInside(cpu, depth);
    ASSERT_EQ(call(MPI_V2_MPI_GetBStackDatenVomAG, entries.data(), &count), kDone);
    ASSERT_EQ(count, depth + 1);
    for (std::uint16_t index = 0; index < depth; ++index) {
      // The innermost block comes first: at depth 30, index 0 is FC 30 and index 29 is FC 1. The
      // number is split into two bytes, and the high one is 0 at these depths.
      EXPECT_THAT(entries[index].blockId, ElementsAre(0x0C, 0, depth - index));
    }
    // Below the FCs stands the OB that called them, which is why the count is depth + 1.
    EXPECT_STREQ(entries[depth].blockName, "OB001");
  }

  // The mode, the answer and the first push get through.
  cpu.inject(sim::fault::drop(), 3);
  // The second push never comes, so the call waits its time-out to the end; a short one keeps the
  // test quick.
  station.setTimeout(kShortTimeout);
  EXPECT_LT(call(MPI_V2_MPI_GetBStackDatenVomAG, entries.data(), &count).result, 0);
}

TEST_P(Services, ReadsInterruptStackAndLocalData) {
  constexpr unsigned char kPriority = 1;
  stopInside(cpu, 20);
  std::array<char, 10> block{};
  std::array<char, 10> organisationBlock{};
  std::array<unsigned short, 5> words{};
  std::array<TQ4_ULONG, 6> registers{};
  unsigned char priority = 0;
  ASSERT_EQ(call(MPI_V2_MPI_GetUStackDatenVomAG, kPriority, organisationBlock.data(), &words[0], block.data(),
                 &words[1], &words[2], &words[3], &registers[0], &registers[1], &registers[2], &registers[3],
                 &registers[4], &registers[5], &words[4], &priority),
            kDone);
  EXPECT_STREQ(block.data(), "FC020");
  EXPECT_STREQ(organisationBlock.data(), "OB001");
  // In order: the OB's address, the address in FC 20, its first DB register, and zeros for what
  // stopInside() leaves unset.
  EXPECT_THAT(words, ElementsAre(0x0C, 0x20, 5, 0, 0));
  EXPECT_EQ(registers[0], 0xCAFEF00D);

  Buffer data(1000);
  short count = 0;
  const auto readLocalData = [&](unsigned char place) {
    return call(MPI_V2_MPI_GetLStackDatenVomAG, kPriority, place, block.data(), &count, data.data());
  };
  // Places count from 1 at the innermost block: 1 is FC 20, 2 is FC 19, 3 is FC 18. The local data
  // of an FC are as many bytes as its number, hence 18.
  ASSERT_EQ(readLocalData(3), kDone);
  EXPECT_STREQ(block.data(), "FC018");
  EXPECT_EQ(sim::copyOf(sim::slice(data, 0, count)), pattern(18));
  // The stack has 21 entries, so there is no place 40.
  EXPECT_EQ(readLocalData(40), refusedWith(0xD044));
}

}  // namespace
}  // namespace tq4::test
