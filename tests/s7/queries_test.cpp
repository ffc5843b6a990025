// What the services above the transports decide themselves: limits, retries, and what they make of a refusal.
#include <array>
#include <functional>

#include "api/services.h"
#include "core/instances.h"
#include "harness/job_records.h"
#include "s7/status_operands.h"

namespace tq4::test {
namespace {

using sim::BlockType;
using sim::Buffer;
using testing::ElementsAre;
using testing::FieldsAre;

// A request has 10 bytes of header, 8 of parameters and 4 of data head before its payload. The
// parameters of an answer are 4 bytes longer.
constexpr std::size_t kRequestPayload = 22;
constexpr std::size_t kAnswerPayload = 26;

class Queries : public testing::Test, protected Connected {
 protected:
  // Drops what setting up the connection sent, so that the first asked() starts with the requests
  // of the test.
  Queries() : Connected{isoTransport()} { cpu.clearLog(); }

  // What the requests since the last call asked for.
  std::vector<std::string> asked() {
    std::vector<std::string> payloads;
    for (const Buffer& request : cpu.received()) {
      // A request without payload gives an empty string, which keeps its place in the sequence.
      payloads.push_back(toHex(sim::from(request, kRequestPayload)));
    }
    cpu.clearLog();
    return payloads;
  }

  void putBlocks(std::initializer_list<sim::BlockId> blocks) {
    for (const sim::BlockId block : blocks) {
      cpu.putBlock(sim::makeBlock(block, {}));
    }
  }
};

TEST_F(Queries, AListBeyondTheHostsRoomOrTheLastAnswerAllowedFails) {
  // Tells a length that was left alone from one that was set to 0; the calls below differ in this
  // after the same error.
  constexpr unsigned short kUnset = 0xEEEE;
  cpu.setSzl(0x0000, 0, sim::Szl{2, pattern(5000)});
  cpu.setSzl(0x00B4, 0x1FFE, sim::Szl{2, pattern(5000)});
  cpu.setSzl(0xC19E, 7, sim::Szl{2, pattern(10)});
  // Returns the outcome, the reported length and the number of requests, which shows how far a
  // call got before it gave up.
  const auto read = [&](short size, auto ask) {
    Buffer list(size);
    unsigned short length = kUnset;
    const Outcome outcome = outcomeOf([&](short* error) { return ask(list.data(), size, &length, error); });
    return std::tuple{outcome, length, asked().size()};
  };
  const auto ids = [&](auto... arguments) { return MPI_V2_MPI_GetMoeglicheSZLs(id, arguments...); };
  const auto slave = [&](unsigned char* list, short size, unsigned short* length, short* error) {
    return MPI_V2_MPI_GetSlaveDiagnosePuffer(id, list, length, size, 0x1FFE, error);
  };
  const auto slaveOnBus = [&](unsigned char* list, short size, unsigned short* length, short* error) {
    return MPI_V2_MPI_GetSlaveDiagnosePuffer_UeberDPAdresse(id, list, length, size, 7, error);
  };

  // An answer is 240 bytes long and brings 214 of the list.
  EXPECT_THAT(read(299, ids), FieldsAre(refusedWith(510), kUnset, 0));
  // Before each further answer 244 bytes must be free. After the first, 457 - 214 = 243 is one too
  // few, while 458 - 214 = 244 lets the second come.
  EXPECT_THAT(read(240 + 217, ids), FieldsAre(refusedWith(510), kUnset, 1));
  EXPECT_THAT(read(240 + 218, ids), FieldsAre(refusedWith(510), kUnset, 2));
  // Here the room would last, but this list ends after four answers; what they brought is still
  // delivered along with the error.
  EXPECT_THAT(read(2000, ids), FieldsAre(refusedWith(521), 4 * 214, 4));
  // Three answers leave 1000 - 642 = 358 bytes, enough for a fourth, and that leaves 144. The
  // length is then 0 instead of staying unset.
  EXPECT_THAT(read(1000, slave), FieldsAre(refusedWith(510), 0, 4));
  EXPECT_THAT(read(6000, slave), FieldsAre(refusedWith(521), 19 * 214, 19));
  // With its head of 8 bytes the list now ends exactly with the 19th answer, so the limit is
  // reached but not passed.
  cpu.setSzl(0x00B4, 0x1FFE, sim::Szl{2, pattern(19 * 214 - 8)});
  EXPECT_THAT(read(6000, slave), FieldsAre(kDone, 19 * 214, 19));
  EXPECT_THAT(read(300, slaveOnBus), FieldsAre(kDone, 18, 1));
}

TEST_F(Queries, AListMarkedCompleteShortOfTheCountInItsHeadIsNotWhole) {
  // The head of a list has four words: id, index, record length and count. The low byte of the
  // count is thus the eighth byte.
  constexpr std::size_t kCountLowByte = kAnswerPayload + 7;
  cpu.setSzl(0xC19E, 7, sim::Szl{2, pattern(10)});
  const auto read = [&](std::size_t announced, auto ask) {
    // With 0 the head stays as the CPU made it. Any other number replaces the count, while the
    // records that follow stay the same.
    if (announced != 0) {
      cpu.inject(sim::fault::setByte(kCountLowByte, static_cast<std::uint8_t>(announced)));
    }
    Buffer list(1000);
    unsigned short length = 0xEEEE;
    const Outcome outcome = outcomeOf([&](short* error) { return ask(list.data(), short{1000}, &length, error); });
    return std::tuple{outcome, length};
  };
  const auto leds = [&](auto... arguments) { return MPI_V2_MPI_GetCPUFehlerLEDsSZL(id, arguments...); };
  const auto names = [&](auto... arguments) { return MPI_V2_MPI_GetIdentifikationsSZL(id, arguments...); };
  const auto slaveOnBus = [&](unsigned char* list, short size, unsigned short* length, short* error) {
    return MPI_V2_MPI_GetSlaveDiagnosePuffer_UeberDPAdresse(id, list, length, size, 7, error);
  };

  // Six LEDs of 4 bytes, ten names of 34 bytes in two answers, five words.
  EXPECT_THAT(read(0, leds), FieldsAre(kDone, 8 + 6 * 4));
  // The data are delivered in full even though the call fails, so a host can still use the records
  // that came.
  EXPECT_THAT(read(7, leds), FieldsAre(refusedWith(521), 8 + 6 * 4));
  EXPECT_THAT(read(0, names), FieldsAre(kDone, 8 + 10 * 34));
  EXPECT_THAT(read(11, names), FieldsAre(refusedWith(521), 8 + 10 * 34));
  EXPECT_THAT(read(6, slaveOnBus), FieldsAre(refusedWith(521), 8 + 10));
  // A count below what arrived is no error: all five words are kept though the head speaks of
  // four.
  EXPECT_THAT(read(4, slaveOnBus), FieldsAre(kDone, 8 + 10));

  // As an independent server answers: ten names announced, six sent.
  cpu.setSzl(0x001C, 0, sim::Szl{34, pattern(6 * 34)});
  EXPECT_THAT(read(10, names), FieldsAre(refusedWith(521), 8 + 6 * 34));
}

TEST_F(Queries, BytesBehindAnAnswersDataStayOutOfTheList) {
  cpu.setSzl(0x00B4, 1, sim::Szl{2, pattern(300)});
  // The list of 308 bytes takes two answers, 214 and 94. Extra bytes kept from the first would
  // shift everything after them, which the comparison with the pattern reveals.
  cpu.inject(sim::fault::lengthenBy(3));
  Buffer list(1000);
  unsigned short length = 0;
  ASSERT_EQ(call(MPI_V2_MPI_GetSlaveDiagnosePuffer, list.data(), &length, short{1000}, std::uint16_t{1}), kDone);
  EXPECT_EQ(sim::copyOf(sim::slice(list, 8, length - 8U)), pattern(300));
}

// Answers whose own lengths announce less than they carry, while the S7 header counts all of it as it would a fill
// byte; more than they carry; or nothing, which leaves all that they carry.
TEST_F(Queries, AnswersAreTakenAsFarAsTheyAnnounce) {
  constexpr std::size_t kDataPartLength = 24;
  constexpr std::size_t kJobDataLength = 28;
  putBlocks({{BlockType::FC, 7}});
  // Replaces one length word by a function of its own value. Field and function are captured by
  // copy, as the rewriting happens later, when the answer is made.
  const auto changed = [](std::size_t field, const std::function<std::size_t(std::size_t)>& change) {
    return sim::fault::rewrite([=](Buffer& pdu) { sim::setWord(pdu, field, change(sim::wordAt(pdu, field))); });
  };
  const auto oneLess = [](std::size_t length) { return length - 1; };
  const auto oneMore = [](std::size_t length) { return length + 1; };
  const auto none = [](std::size_t) { return 0; };
  const auto answers = [](std::uint8_t group, std::uint8_t subfunction) {
    // The size is checked first, since shorter PDUs also pass through here and have no byte 16.
    return [=](sim::View pdu) { return pdu.size() > 16 && pdu[15] == group && pdu[16] == subfunction; };
  };
  std::array<unsigned short, 4> lengths{};
  std::vector<int> values;  // what the last call read
  const auto processMode = [&] {
    int configured = -1;
    const Outcome outcome = call(MPI_V2_MPI_IstProzessbetriebParametriert, &configured);
    values = {configured};
    return outcome;
  };
  const auto blockInformation = [&] {
    Buffer answer(500);
    Buffer seven = hex("'0C00007'");
    Buffer three = hex("0C 0007");
    std::array<Buffer, 2> stamps{Buffer(6), Buffer(6)};
    // Set anew for every call, so that the check at the end tells what the last, damaged answer
    // did to the lengths.
    lengths.fill(kUntouched);
    return call(MPI_V2_MPI_BausteinDatenImAGAbfragen, answer.data(), seven.data(), three.data(), stamps[0].data(),
                stamps[1].data(), &lengths[0], &lengths[1], &lengths[2], &lengths[3]);
  };
  const auto flagsByStatus = [&] {
    std::array<std::uint8_t, 4> flags{};
    flags.fill(0xEE);
    // readByStatus() returns just an error word. The result 0 is added to make it comparable with
    // the outcomes of the other calls.
    const Outcome outcome{0, readByStatus(*findInstance(id), {TQ4_FLAGS, 0, 0}, flags, Cancel::Ignored)};
    values.assign(flags.begin(), flags.end());
    return outcome;
  };

  const struct {
    const char* answer;
    sim::Fault fault;
    sim::PduPredicate when;
    std::function<Outcome()> ask;
    Outcome outcome;
  } cases[] = {
      {"SZL whose fill byte would end its record", changed(kDataPartLength, oneLess), answers(0x84, 0x01), processMode,
       Outcome{511, 0}},
      {"block information without its lengths", changed(kDataPartLength, [](std::size_t) { return 30; }),
       answers(0x83, 0x03), blockInformation, refusedWith(504)},
      {"status push whose job data end inside the last value", changed(kJobDataLength, oneLess), answers(0x01, 0x02),
       flagsByStatus, refusedWith(603)},
      {"status push whose data part ends inside the job data", changed(kDataPartLength, oneLess), answers(0x01, 0x02),
       flagsByStatus, refusedWith(603)},
      {"SZL that announces more than it holds", changed(kDataPartLength, oneMore), answers(0x84, 0x01), processMode,
       Outcome{-5, 0}},
      {"SZL whose length says nothing", changed(kDataPartLength, none), answers(0x84, 0x01), processMode, kDone},
      {"status push whose job data length says nothing", changed(kJobDataLength, none), answers(0x01, 0x02),
       flagsByStatus, kDone},
      {"status push whose data part length says nothing", changed(kDataPartLength, none), answers(0x01, 0x02),
       flagsByStatus, kDone},
  };
  for (const auto& [answer, fault, when, ask, outcome] : cases) {
    SCOPED_TRACE(answer);
    // Each question is asked once undisturbed, which proves the setup and records the right
    // values, before the next matching answer is damaged.
    ASSERT_EQ(ask(), kDone);
    const std::vector<int> whole = values;
    cpu.inject(fault, when);
    EXPECT_EQ(ask(), outcome);
    // Where a length of 0 is tolerated, success alone is not enough: the values must equal those
    // of the intact answer.
    if (outcome == kDone) {
      EXPECT_EQ(values, whole);
    }
  }
  EXPECT_THAT(lengths, testing::Each(kUntouched));
}

TEST_F(Queries, CapabilitiesComeFromTheListOfIds) {
  EXPECT_EQ(MPI_V2_MPI_KannCPUIdentifikationsDatenLiefern(id), 1);
  EXPECT_EQ(MPI_V2_MPI_KannCPU_SZL_ID_Liefern(id, 0x0424), 1);
  EXPECT_EQ(MPI_V2_MPI_KannCPU_SZL_ID_Liefern(id, 0x0BAD), 0);
  cpu.inject(sim::fault::refuse(0xD401));
  // The function has no way to report an error, so a refusal looks the same as an id that the CPU
  // does not have.
  EXPECT_EQ(MPI_V2_MPI_KannCPU_SZL_ID_Liefern(id, 0x0424), 0);
}

TEST_F(Queries, PasswordIsNeededByLevelAndAccess) {
  const auto needs = [&](const char* levels) {
    cpu.setSzl(0x0132, 4, sim::Szl{40, sim::Builder{}.append(hex(std::string{"0004 0001"} + levels)).padTo(40)});
    std::string accesses;
    // Collects the letters of the accesses that need a password. If `needed` were left at 9, its
    // letter would appear nine times and the comparison fail.
    for (const unsigned char access : hex("'RWw'")) {
      int needed = 9;
      EXPECT_EQ(call(MPI_V2_MPI_IstPasswortAbfrageNotwendig, &needed, access), kDone);
      accesses.append(needed, static_cast<char>(access));
    }
    return accesses;
  };
  // The two words are varied one at a time: a first word of 3 asks for reading and writing, but a
  // second word of 1 or a first of 0 lifts it. 'w' needs none in any case.
  EXPECT_EQ(needs("0003 0003"), "RW");
  EXPECT_EQ(needs("0001 0002"), "W");
  EXPECT_EQ(needs("0003 0001"), "");
  EXPECT_EQ(needs("0000 0003"), "");
}

TEST_F(Queries, ProcessModeReportsAnUnreadableAnswerAsItsResult) {
  int configured = 0;
  cpu.setSzl(0x0132, 2, sim::Szl{40, sim::Builder{}.append(hex("0002 0000 0001")).padTo(40)});
  EXPECT_EQ(call(MPI_V2_MPI_IstProzessbetriebParametriert, &configured), kDone);
  EXPECT_EQ(configured, 1);
  // The same six bytes, now as a record of 6 instead of 40. The failure is in the result, 511,
  // while the error stays 0, and the output of the previous call is overwritten with 0.
  cpu.setSzl(0x0132, 2, sim::Szl{6, hex("0002 0000 0001")});
  EXPECT_EQ(call(MPI_V2_MPI_IstProzessbetriebParametriert, &configured), (Outcome{511, 0}));
  EXPECT_EQ(configured, 0);
}

TEST_F(Queries, DiagnosticBufferIsLimitedOnlyInRun) {
  cpu.with([](sim::State& state) { state.diagnosticBuffer.assign(150, 0x4302); });
  Records entries{std::vector<DiagnosePufferStruct>(200)};
  const auto read = [&](short size, int limit) {
    Buffer room(size);
    short stored = 0;
    short count = 0;
    int full = 0;
    const Outcome outcome = call(MPI_V2_MPI_GetDiagnosePuffer, room.data(), size, entries.data(), limit, short{200},
                                 &stored, &count, &full);
    return std::tuple{outcome, stored};
  };
  // Too small for even one answer, so it is refused before anything is sent, as the empty list of
  // requests confirms.
  EXPECT_THAT(read(217, 0), FieldsAre(refusedWith(510), 0));
  EXPECT_THAT(asked(), ElementsAre());
  // 150 entries of 20 bytes and the head make 3008 bytes, so this room runs out on the way and no
  // entry is stored.
  EXPECT_THAT(read(2000, 0), FieldsAre(refusedWith(510), 0));
  EXPECT_THAT(read(260 + 150 * 20, 0), FieldsAre(kDone, 150));
  // The limit cuts 150 entries to 100 while the CPU runs; the same call after the change to Stop
  // brings them all.
  EXPECT_THAT(read(4000, 1), FieldsAre(kDone, 100));
  cpu.with([](sim::State& state) { state.mode = sim::Mode::Stop; });
  EXPECT_THAT(read(4000, 1), FieldsAre(kDone, 150));
}

TEST_F(Queries, ALongDiagnosticBufferGivesItsNewestEntriesAndItsSize) {
  cpu.with([](sim::State& state) { state.diagnosticBuffer.assign(500, 0x4302); });
  Records entries{std::vector<DiagnosePufferStruct>(500)};
  Buffer room(11000);
  short stored = 0;
  short count = 0;
  int full = 0;
  ASSERT_EQ(call(MPI_V2_MPI_GetDiagnosePuffer, room.data(), short{11000}, entries.data(), 0, entries.count(), &stored,
                 &count, &full),
            kDone);
  // Nineteen answers bring 19 * 214 = 4066 bytes. Without the head that is 202 whole entries, and
  // the begun one is dropped. Unlike other lists that are cut off, this is a success, and `count`
  // still tells the full 500.
  EXPECT_THAT(std::tie(stored, count, full), FieldsAre((19 * 214 - 8) / 20, 500, 0));
}

TEST_F(Queries, CycleDataToleratesNoOtherRefusal) {
  std::array<unsigned short, 4> words{};
  std::array<unsigned short, 4> start{};
  const auto read = [&] {
    return call(MPI_V2_MPI_GetZyklusDaten, &words[0], &words[1], &words[2], &words[3], start.data());
  };
  cpu.inject(sim::fault::refuse(0xD401));
  // The CPU's code is handed on in the error, and the result is -5; the next call works again
  // without a new connection.
  EXPECT_EQ(read(), (Outcome{-5, 0xD401}));
  ASSERT_EQ(read(), kDone);
  EXPECT_THAT(words, ElementsAre(150, 9, 2, 5));
  // Compared as bytes, since the four words are just room for them and their value would depend on
  // the byte order of the host.
  EXPECT_THAT(std::span(reinterpret_cast<const std::uint8_t*>(start.data()), 8), IsHex("2402291337421235"));
}

TEST_F(Queries, DirectoryAsksOnlyForTypesThatExistAndRetriesOnce) {
  putBlocks({{BlockType::FB, 3}, {BlockType::FC, 4}});
  const auto directory = std::make_unique<BausteinverzeichnisStruct>();
  const auto read = [&] {
    // The 9 marks a list that was not touched: DB keeps it, as the CPU has no such block.
    directory->FB.count = directory->FC.count = directory->DB.count = 9;
    const Outcome outcome = call(MPI_V2_MPI_GetBausteinverzeichnis_AG, directory.get());
    return std::tuple{outcome, directory->FB.count, directory->FC.count, directory->DB.count};
  };

  cpu.inject(sim::fault::refuse(0x8404), 1);
  EXPECT_THAT(read(), FieldsAre(kDone, 1, 1, 9));
  // The empty payload asks how many blocks of each type there are. When the second request is
  // refused, the whole sequence starts again with that count, and no list of DBs is requested.
  EXPECT_THAT(asked(), ElementsAre("", "30 45", "", "30 45", "30 43"));

  const auto isFbList = [](sim::View pdu) { return toHex(sim::from(pdu, kAnswerPayload)) == "00 03 22 01"; };
  // Refuses both attempts, so the error reaches the host. The list of FCs is read all the same.
  cpu.inject(sim::fault::refuse(0x8404), isFbList);
  cpu.inject(sim::fault::refuse(0x8404), isFbList);
  EXPECT_THAT(read(), FieldsAre(refusedWith(0x8404), 0, 1, 9));
  // The second attempt now fails in another way than the first, and the host gets the error of the
  // last one.
  cpu.inject(sim::fault::refuse(0x8404), isFbList);
  cpu.inject(sim::fault::setByte(kRequestPayload, 0), isFbList);
  EXPECT_THAT(read(), FieldsAre(refusedWith(511), 0, 1, 9));

  // This refusal is not tried again and ends the call at once, so no count has changed.
  cpu.inject(sim::fault::refuse(0xD241), 1);
  EXPECT_THAT(read(), FieldsAre(refusedWith(0xD241), 9, 9, 9));
  cpu.inject(sim::fault::setByte(kAnswerPayload + 5, 'C'));
  EXPECT_THAT(read(), FieldsAre(refusedWith(511), 9, 9, 9));
  EXPECT_EQ(call(MPI_V2_MPI_GetBausteinverzeichnis_AG, nullptr), refusedWith(510));
}

TEST_F(Queries, OneBlockMoreThanAListHoldsIsNotDroppedSilently) {
  for (std::uint16_t number = 1; number <= 2101; ++number) {
    cpu.putDb(number, {});
  }
  const auto directory = std::make_unique<BausteinverzeichnisStruct>();
  EXPECT_EQ(call(MPI_V2_MPI_GetDBBausteinverzeichnis_AG, directory.get()), refusedWith(521));
  // The list is filled to its last place and the error says that something is missing.
  EXPECT_EQ(directory->DB.count, 2100);
}

TEST_F(Queries, ADirectoryOfOneTypeTouchesNoOtherList) {
  putBlocks({{BlockType::OB, 1}, {BlockType::FB, 2}, {BlockType::FC, 3}, {BlockType::DB, 4}});
  const auto firstNumbers = [&](auto read) {
    // make_unique() sets the whole structure to zero, so a 0 stands for a list that was left
    // alone.
    const auto d = std::make_unique<BausteinverzeichnisStruct>();
    EXPECT_EQ(call(read, d.get()), kDone);
    return std::array{d->OB.numbers[0], d->FB.numbers[0], d->FC.numbers[0], d->DB.numbers[0]};
  };
  EXPECT_THAT(firstNumbers(MPI_V2_MPI_GetOBBausteinverzeichnis_AG), ElementsAre(1, 0, 0, 0));
  EXPECT_THAT(firstNumbers(MPI_V2_MPI_GetFBBausteinverzeichnis_AG), ElementsAre(0, 2, 0, 0));
  EXPECT_THAT(firstNumbers(MPI_V2_MPI_GetFCBausteinverzeichnis_AG), ElementsAre(0, 0, 3, 0));
  EXPECT_THAT(firstNumbers(MPI_V2_MPI_GetDBBausteinverzeichnis_AG), ElementsAre(0, 0, 0, 4));
}

TEST_F(Queries, ABlockIsPresentOnlyWhenTheCpuSaysSo) {
  putBlocks({{BlockType::FC, 7}});
  TimeStampsStruct stamps{};
  const auto present = [&](const char* name) {
    return outcomeOf([&](short* error) { return MPI_V2_MPI_BausteinVorhanden(id, Name{name}, error, &stamps); });
  };
  // A missing block is an answer and not an error. The cases after it return the same 0, and just
  // the error tells an unusable name or a lost connection from a block that is not there.
  EXPECT_EQ(present("FC8"), (Outcome{0, 0}));
  EXPECT_EQ(present("XY7"), (Outcome{0, 510}));
  EXPECT_EQ(present("FC7"), (Outcome{1, 0}));
  EXPECT_THAT(stamps, FieldsAre(43'200'000, 11726 - 2192, 1000, 1));
  cpu.inject(sim::fault::closeConnection());
  EXPECT_EQ(present("FC7"), (Outcome{0, 509}));
}

TEST_F(Queries, DownloadsAnnounceTheLengthsOfTheImage) {
  Buffer image = sim::makeBlock({BlockType::OB, 1}, pattern(56));
  sim::setWord(image, 32, 26);  // local data, as in any real OB
  for (const auto download : {MPI_V2_MPI_BausteinInAGUebertragen, MPI_V2_MPI_BausteinInAGUebertragen_Long}) {
    cpu.clearLog();
    ASSERT_EQ(call(download, image.data(), Name{"OB1"}), kDone);
    // The request spells out the length of the whole image and that of its code in six digits
    // each: 56 bytes of code and 72 around them give 128.
    EXPECT_THAT(sim::textAt(cpu.received().front(), 29, 13), "1000128000056");
    // A name without a number is turned down through the result alone; the error keeps what the
    // host had in it.
    EXPECT_EQ(call(download, image.data(), Name{"OB"}), (Outcome{-100, kUntouched}));
  }

  cpu.clearLog();
  // The whole image is 65536 bytes long, one more than 16 bits can express. The one for the long
  // variant has 1,000,000, one more than six digits can.
  image = sim::makeBlock({BlockType::DB, 1}, Buffer(65536 - 72));
  EXPECT_EQ(call(MPI_V2_MPI_BausteinInAGUebertragen, image.data(), Name{"DB1"}).result, -100);
  image = sim::makeBlock({BlockType::DB, 1}, Buffer(1'000'000 - 72));
  EXPECT_EQ(call(MPI_V2_MPI_BausteinInAGUebertragen_Long, image.data(), Name{"DB1"}).result, -100);
  EXPECT_EQ(call(MPI_V2_MPI_BausteinLoeschen, Name{"DB"}), refusedWith(510));
  EXPECT_THAT(asked(), ElementsAre());
}

TEST_F(Queries, StacksAreNotAskedForInRunAndMayBeEmpty) {
  Records calls{std::vector<BStackDatenStruct>(61)};
  short count = 9;
  const auto read = [&] { return call(MPI_V2_MPI_GetBStackDatenVomAG, calls.data(), &count); };
  EXPECT_EQ(read(), refusedWith(0xD081));
  // The mode of the CPU is asked first, and in Run that stays the only request.
  EXPECT_THAT(asked(), ElementsAre("04 24 00 00"));
  cpu.setMode(sim::Mode::Stop);
  // An empty stack in Stop has an error of its own, distinct from the refusal in Run.
  EXPECT_EQ(read(), refusedWith(519));
  // A block type that has no name makes the answer unusable, and the count falls from 9 to 0.
  cpu.with([](sim::State& state) { state.stack = {{.block = {BlockType{9}, 1}}}; });
  EXPECT_EQ(read(), refusedWith(511));
  EXPECT_EQ(count, 0);
}

TEST_F(Queries, InterruptStackOutputsAreClearedByAFailedEvaluationOnly) {
  constexpr unsigned short kHostWord = 0x5555;
  std::array<char, 10> blocks[2]{{"host"}, {"host"}};
  std::array<unsigned short, 5> words{};
  std::array<TQ4_ULONG, 6> registers{};
  unsigned char priority = 0;
  const auto read = [&] {
    // Refilled before each call, unlike the block names, which carry over: the name seen after the
    // second call is what that call left.
    words.fill(kHostWord);
    registers.fill(kHostWord);
    priority = 0x55;
    return call(MPI_V2_MPI_GetUStackDatenVomAG, std::uint8_t{1}, blocks[0].data(), &words[0], blocks[1].data(),
                &words[1], &words[2], &words[3], &registers[0], &registers[1], &registers[2], &registers[3],
                &registers[4], &registers[5], &words[4], &priority);
  };
  // The plus turns the priority into an int, so it is compared and printed as a number instead of
  // a character.
  const auto outputs = [&] { return std::tuple{blocks[0][0], blocks[1][0], words, registers[5], +priority}; };

  EXPECT_EQ(read(), refusedWith(0xD081));
  EXPECT_THAT(outputs(), FieldsAre('h', 'h', testing::Each(kHostWord), kHostWord, 0x55));
  cpu.setMode(sim::Mode::Stop);
  cpu.with([](sim::State& state) {
    state.stack = {{.block = {BlockType{9}, 1}}, {.block = {BlockType::OB, 1}, .priority = 1}};
  });
  EXPECT_EQ(read(), refusedWith(511));
  // The answer came but could not be evaluated, so the outputs are cleared, whereas the refusal
  // above left them with the host's values.
  EXPECT_THAT(outputs(), FieldsAre('\0', '\0', testing::Each(0), 0, 0));

  // Where only the block that was interrupted has no name, the values before it are taken.
  cpu.with([](sim::State& state) {
    state.stack = {{.block = {BlockType::FC, 5}, .registers = {.statusWord = 0x0123, .addressRegister2 = 7}},
                   {.block = {BlockType{9}, 1}, .priority = 1}};
  });
  EXPECT_EQ(read(), refusedWith(511));
  EXPECT_STREQ(blocks[1].data(), "FC005");
  // The status word and the second address register come from the topmost entry. The name that
  // failed stays empty and the priority is 0.
  EXPECT_THAT(outputs(), FieldsAre('\0', 'F', ElementsAre(0, testing::_, testing::_, testing::_, 0x0123), 7, 0));
}

TEST_F(Queries, LocalDataOutputsAreLeftUnlessTheAnswerWasEvaluated) {
  constexpr short kHostCount = 77;
  std::array<char, 10> block{"host"};
  Buffer data(1000, 0x55);
  short count = kHostCount;
  const auto read = [&] {
    return call(MPI_V2_MPI_GetLStackDatenVomAG, std::uint8_t{1}, std::uint8_t{1}, block.data(), &count, data.data());
  };

  EXPECT_EQ(read(), refusedWith(0xD081));
  // A refusal in Run leaves even the count alone, so the host's 77 must survive.
  EXPECT_THAT(std::tuple(block[0], count, data[0]), FieldsAre('h', kHostCount, 0x55));
  cpu.setMode(sim::Mode::Stop);
  cpu.with([](sim::State& state) {
    state.stack = {{.block = {BlockType{9}, 1}, .localData = Buffer(20, 0xAA)},
                   {.block = {BlockType::OB, 1}, .priority = 1}};
  });
  EXPECT_EQ(read(), refusedWith(511));
  // The count is set to 0, but the name and the data stay the host's: none of the 20 bytes of 0xAA
  // reach the buffer.
  EXPECT_THAT(std::tuple(block[0], count, data[0]), FieldsAre('h', 0, 0x55));
}

}  // namespace
}  // namespace tq4::test
