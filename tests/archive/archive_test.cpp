// Archives into the CPU and back, through the exports, in both forms and over every transport.
#include <filesystem>
#include <fstream>

#include "api/services.h"
#include "harness/rigs/gateway_rig.h"
#include "harness/rigs/hosted_rigs.h"
#include "harness/temp_folder.h"

namespace tq4::test {
namespace {

using namespace std::chrono_literals;
using sim::BlockType;
using sim::Buffer;
using testing::ElementsAre;
using testing::IsEmpty;

constexpr sim::BlockId kDescriptor{BlockType::SDB, 32768};
constexpr sim::BlockId kArchive{BlockType::SDB, 32769};
constexpr std::size_t kChunk = 222;
constexpr std::uint8_t kNextPart = 0x1B;
constexpr std::uint8_t kEnded = 0x1C;
constexpr std::uint8_t kStartUpload = 0x1D;
constexpr std::uint8_t kUploadPart = 0x1E;
constexpr std::uint8_t kInsert = 0x28;

std::vector<std::size_t> progress;
std::function<void()> onProgress;

void noteProgress(TQ4_ULONG bytesSoFar) {
  progress.push_back(bytesSoFar);
  if (onProgress) {
    onProgress();
  }
}

// What a transfer of `total` bytes reports when its first chunk holds `first` of them.
std::vector<std::size_t> chunksOf(std::size_t total, std::size_t first) {
  std::vector<std::size_t> counts;
  for (std::size_t count = first; count < total; count += kChunk) {
    counts.push_back(count);
  }
  counts.push_back(total);
  return counts;
}

// The PDU of the CPU's with that function, after `skip` others of its kind.
sim::PduPredicate with(std::uint8_t function, int skip = 0) {
  return [=](sim::View pdu) mutable {
    const std::size_t place = pdu[1] == 1 ? 10 : 12;
    return pdu[1] != 7 && pdu.size() > place && pdu[place] == function && skip-- == 0;
  };
}

struct Route {
  Transport transport;
  bool ontoCard;
};

void PrintTo(const Route& route, std::ostream* out) {
  *out << route.transport.name << (route.ontoCard ? "Card" : "LoadMemory");
}

std::vector<Route> routes() {
  std::vector<Route> all;
  for (const Transport& transport : transports()) {
    all.push_back({transport, true});
    if (transport.kind != TQ4_S7ONLINE) {
      all.push_back({transport, false});
    }
  }
  return all;
}

class ArchiveHost : protected Connected {
 protected:
  explicit ArchiveHost(const Route& route) : Connected{route.transport}, ontoCard{route.ontoCard} {
    cpu.setMode(sim::Mode::Stop);
    onProgress = nullptr;
  }

  Outcome sendFile(Name file, Name extension = Name{"zip"}, Buffer additional = {}) {
    progress.clear();
    return outcomeOf([&](short* error) {
      return ontoCard ? MPI_V2_MPI_ProjektInMMCSenden(id, file, 32769, error, Name{"plant"}, nullptr, extension,
                                                      noteProgress)
                      : MPI_V2_MPI_DateiInEEPROMSenden(id, file, 32769, additional.data(),
                                                       static_cast<TQ4_ULONG>(additional.size()), error, Name{"plant"},
                                                       nullptr, extension, noteProgress);
    });
  }
  Outcome send(const Buffer& content, const char* extension = "zip", const Buffer& additional = {}) {
    return sendFile(Name{folder.write("project", content)}, Name{extension}, additional);
  }

  Outcome fetch(std::string_view stem = "copy") {
    progress.clear();
    std::string name = folder.file(stem) + std::string(4, '\0');
    std::string extension = "???";
    const Outcome outcome =
        call(MPI_V2_MPI_SDB32769EmpfangenUndAlsDateiAblegen, name.data(), extension.data(), noteProgress);
    fetchedName = name.c_str();
    fetchedExtension = extension.c_str();
    return outcome;
  }

  void setCardSize(std::size_t size) {
    cpu.setSzl(0x0013, 0, sim::Szl{36, sim::Builder{}.word(3).word(2).dword(size).padTo(36)});
  }

  [[nodiscard]] std::size_t headSize() const { return ontoCard ? 42 : 38; }
  // With the texts of sendFile().
  [[nodiscard]] std::size_t descriptorSize() const { return headSize() + 152; }

  const bool ontoCard;
  TempFolder folder;
  std::string fetchedName;
  std::string fetchedExtension;
};

class Archives : public testing::TestWithParam<Route>, protected ArchiveHost {
 protected:
  Archives() : ArchiveHost{GetParam()} {}
};

INSTANTIATE_TEST_SUITE_P(, Archives, testing::ValuesIn(routes()), testing::PrintToStringParamName());

TEST_P(Archives, ComeBackAsTheyWereSentWithProgressAfterEachChunk) {
  const std::size_t room = kChunk - headSize();
  const std::size_t fillsTwoChunks = 2 * kChunk - headSize() - 36 - (ontoCard ? 0 : descriptorSize());
  // Tiny, odd, ending with the chunk, a footer that is split, a stream that ends with the chunk, over 100 kB.
  for (const std::size_t size : {std::size_t{2}, room - 1, room, room - 10, fillsTwoChunks, std::size_t{100'101}}) {
    SCOPED_TRACE(size);
    Buffer content = pattern(size, static_cast<std::uint8_t>(size));
    const std::string extension = size % 2 == 0 ? "zip" : "7z";
    ASSERT_EQ(send(content, extension.c_str()), kDone);
    content.resize(size + size % 2);
    EXPECT_EQ(progress, chunksOf(headSize() + content.size() + 36 + (ontoCard ? 0 : descriptorSize()), kChunk));

    ASSERT_EQ(fetch(), kDone);
    EXPECT_EQ(fetchedName, folder.file("copy." + extension));
    EXPECT_EQ(fetchedExtension, extension);
    EXPECT_EQ(folder.read("copy." + extension), content);
    EXPECT_EQ(progress, chunksOf(content.size(), room));
  }
}

TEST_P(Archives, PauseWhereTheirTransportDoes) {
  station.clock.clearSleeps();
  ASSERT_EQ(send(pattern(500)), kDone);
  const unsigned short kind = GetParam().transport.kind;
  const int afterEachOfThreeChunks = kind == TQ4_NETLINK_PRO || kind == TQ4_S7ONLINE ? 3 : 0;
  const int afterTheRequest = kind == TQ4_PC_ADAPTER ? 0 : 1;
  const auto& sleeps = station.clock.sleeps();
  EXPECT_EQ(std::count(sleeps.begin(), sleeps.end(), 4000ms), ontoCard ? afterEachOfThreeChunks : afterTheRequest);
}

TEST_P(Archives, WaitSeveralTimeOutsForACpuThatIsBusyWithItsCard) {
  const unsigned short kind = GetParam().transport.kind;
  if (kind == TQ4_NETLINK_PRO || kind == TQ4_S7ONLINE) {
    GTEST_SKIP() << "this transport pauses instead";
  }
  cpu.inject(sim::fault::delay(kShortTimeout * 3 / 2), with(kNextPart, 1));
  onProgress = [&] { station.setTimeout(progress.size() == 1 ? kShortTimeout : kPatientTimeout); };
  EXPECT_EQ(send(pattern(600)), kDone);
}

TEST_P(Archives, AreRefusedInRun) {
  ASSERT_EQ(send(pattern(10)), kDone);
  cpu.setMode(sim::Mode::Run);
  EXPECT_EQ(send(pattern(20)), refusedWith(0xD081));
  EXPECT_EQ(cpu.block(kArchive)->size(), headSize() + 10 + 36);
  EXPECT_EQ(fetch(), refusedWith(0xD081));
  EXPECT_EQ(fetchedName, folder.file("copy"));
}

TEST_P(Archives, MustFitTheCardWithTheirDescriptor) {
  for (const std::size_t capacity : {std::size_t{0}, std::size_t{1001}, 1002 + descriptorSize() - 1}) {
    setCardSize(capacity);
    EXPECT_EQ(send(pattern(1001)), refusedWith(523)) << capacity;
    EXPECT_THAT(progress, IsEmpty());
  }
  setCardSize(1002 + descriptorSize());
  EXPECT_EQ(send(pattern(1001)), kDone);
}

TEST_P(Archives, ReportTheErrorWithWhichTheCpuEndsTheDownload) {
  cpu.inject(sim::fault::refuse(0xD20C), with(kEnded));
  EXPECT_EQ(send(pattern(600)), refusedWith(0xD20C));
  EXPECT_TRUE(!ontoCard || !cpu.block(kDescriptor));

  cpu.inject(sim::fault::rewrite([](Buffer& job) {
               job.at(10) = kEnded;
               sim::setWord(job, 12, 0xD20D);
             }),
             with(kNextPart, 2));
  // One that comes too early ends the download as a failure, and its word is not taken.
  EXPECT_EQ(send(pattern(600)), (Outcome{-505, 0}));
  EXPECT_THAT(progress, ElementsAre(222, 444));
}

TEST_P(Archives, GoOnPastAnAnswerOfAnotherTypeWithoutAnErrorWord) {
  cpu.inject(sim::fault::setByte(1, 0x07), with(0x1A));
  EXPECT_EQ(send(pattern(600)), kDone);
  EXPECT_EQ(cpu.armedFaults(), 0U);
  const std::optional<Buffer> stored = cpu.block(kArchive);
  ASSERT_TRUE(stored);
  EXPECT_EQ(stored->size(), headSize() + 600 + 36);
}

// Whatever the route of the archive, it comes back by the same upload.
class Uploads : public testing::TestWithParam<Transport>, protected ArchiveHost {
 protected:
  Uploads() : ArchiveHost{{GetParam(), true}} {}
};

INSTANTIATE_TEST_SUITE_P(, Uploads, testing::ValuesIn(transports()), testing::PrintToStringParamName());

// A frame may carry bytes behind its PDU, and a PDU bytes behind the part that it announces: none of them is block.
TEST_P(Uploads, TakeFromEachPartOnlyTheBytesThatItAnnounces) {
  // Small parts, so that a part and its stray bytes still fit the frames of every transport.
  constexpr std::size_t kPduSize = 120;
  constexpr std::size_t kPart = kPduSize - 18;
  constexpr std::size_t kStray = 100;

  const sim::Fault behindThePdu = sim::fault::lengthenBy(kStray);
  const sim::Fault behindThePart = sim::fault::rewrite([](Buffer& part) {
    part.resize(part.size() + kStray, 0x66);
    sim::setWord(part, 8, sim::wordAt(part, 8) + kStray);
  });
  const Buffer content = pattern(600);
  ASSERT_EQ(send(content), kDone);
  cpu.with([](sim::State& state) { state.maxPduSize = kPduSize; });
  station.reconnect();
  const Buffer block = sim::makeBlock({BlockType::FC, 12}, pattern(300 - sim::kBlockHeadSize - sim::kBlockFooterSize));
  cpu.putBlock(block);
  const std::size_t prefix = GetParam().answerPrefix + 18;

  const auto upload = [&](auto exported, auto length) -> std::optional<Buffer> {
    Buffer buffer(prefix + block.size() + kStray);
    const Outcome outcome =
        call(exported, hex("'0C00012'").data(), buffer.data(), &length, static_cast<decltype(length)>(buffer.size()));
    EXPECT_EQ(outcome, kDone);
    if (outcome != kDone || length < prefix) {
      return std::nullopt;
    }
    return Buffer{buffer.begin() + static_cast<std::ptrdiff_t>(prefix), buffer.begin() + length};
  };
  std::vector<std::pair<const char*, std::function<std::optional<Buffer>()>>> uploads{
      {"block", [&] { return upload(MPI_V2_MPI_BausteinEmpfangen, static_cast<unsigned short>(0)); }},
      {"archive", [&] { return fetch() == kDone ? std::optional{folder.read("copy.zip")} : std::nullopt; }}};
  if (GetParam().offers(Service::LongTransfers)) {
    uploads.emplace_back("long block", [&] { return upload(MPI_V2_MPI_BausteinEmpfangen_Long, TQ4_ULONG{0}); });
  }

  for (const auto& [where, fault] : {std::pair{"behind the PDU", behindThePdu}, {"behind the part", behindThePart}}) {
    for (const auto& [what, run] : uploads) {
      const bool archive = std::string_view{what} == "archive";
      const auto partsOf = [](std::size_t size) { return static_cast<int>((size + kPart - 1) / kPart); };
      // The archive upload follows that of its descriptor.
      const int first = archive ? partsOf(descriptorSize()) : 0;
      const int last = first + partsOf(archive ? headSize() + content.size() + 36 : block.size()) - 1;
      for (const int part : {first, first + 1, last}) {
        SCOPED_TRACE(testing::Message() << what << ", " << where << ", part " << part - first);
        cpu.inject(fault, with(kUploadPart, part));
        EXPECT_EQ(run(), archive ? content : block);
        EXPECT_EQ(cpu.armedFaults(), 0U);
      }
    }
  }
}

TEST_P(Archives, ReportAnErrorInTheMiddleOfTheUploadAndLeaveWhatCame) {
  const Buffer content = pattern(1000);
  ASSERT_EQ(send(content), kDone);
  cpu.inject(sim::fault::refuse(0xD20E), with(kUploadPart, 3));
  EXPECT_EQ(fetch(), (Outcome{-506, 0xD20E}));
  EXPECT_EQ(folder.read("copy.zip"), sim::copyOf(sim::slice(content, 0, 2 * kChunk - headSize())));

  cpu.inject(sim::fault::refuse(0xD241), with(kStartUpload, 1));
  EXPECT_EQ(fetch(), refusedWith(0xD241));
  EXPECT_EQ(fetch(), kDone);
}

// What follows is the same on every transport.
class ArchivesOverIso : public Archives {};

INSTANTIATE_TEST_SUITE_P(, ArchivesOverIso, testing::Values(Route{isoTransport(), true}, Route{isoTransport(), false}),
                         testing::PrintToStringParamName());

TEST_P(ArchivesOverIso, AreCheckedBeforeTheCpuIsAsked) {
  cpu.clearLog();
  EXPECT_EQ(sendFile(Name{folder.file("missing")}), (Outcome{-500, 0}));
  EXPECT_EQ(sendFile(Name{folder.path().string()}), (Outcome{-500, 0}));
  EXPECT_EQ(send({}), (Outcome{-501, 0}));
  EXPECT_EQ(call(MPI_V2_MPI_SDB32769EmpfangenUndAlsDateiAblegen, Name{""}, Name{"   "}, nullptr), refusedWith(510));
  EXPECT_THAT(cpu.received(), IsEmpty());

  EXPECT_EQ(send(pattern(2), std::string(252, 'x').c_str()), refusedWith(511));
  EXPECT_EQ(fetch(), refusedWith(0xD209));
}

TEST_P(ArchivesOverIso, NameTheListThatCouldNotBeRead) {
  cpu.inject(sim::fault::setByte(0, 0));
  EXPECT_EQ(send(pattern(2)), (Outcome{-5, 0}));
  cpu.inject(sim::fault::setByte(0, 0), 1);
  EXPECT_EQ(send(pattern(2)), (Outcome{-504, 0}));
  cpu.inject(sim::fault::setByte(0, 0));
  EXPECT_EQ(fetch(), (Outcome{-504, 0}));
  cpu.setSzl(0x0424, 0, sim::Szl{4, Buffer(4)});
  EXPECT_EQ(send(pattern(2)), refusedWith(511));
}

TEST_P(ArchivesOverIso, WhoseFileGoesWhileTheCpuIsAskedCannotBeOpened) {
  cpu.inject(sim::fault::rewrite([&](Buffer& /*answer*/) { std::filesystem::remove(folder.file("project")); }));
  EXPECT_EQ(send(pattern(10)), refusedWith(525));
  EXPECT_THAT(progress, IsEmpty());
}

TEST_P(ArchivesOverIso, AreReadWhileTheyAreSentAndFailWhenTheFileShrinks) {
  onProgress = [&] { std::filesystem::resize_file(folder.file("project"), 50'000); };
  EXPECT_EQ(send(pattern(100'000)), (Outcome{-505, 0}));
  EXPECT_LE(progress.back(), headSize() + 50'000);
  EXPECT_EQ(cpu.block(kArchive), std::nullopt);
}

TEST_P(ArchivesOverIso, ReportNoMoreProgressOnceItIsSwitchedOff) {
  onProgress = [&] { MPI_V2_MPI_CallBackFortschrittsanzeigeDisablen(id); };
  EXPECT_EQ(send(pattern(1000)), kDone);
  EXPECT_EQ(progress.size(), 1U);
}

TEST_P(ArchivesOverIso, AreWrittenWhileTheyArrive) {
  ASSERT_EQ(send(pattern(100'000)), kDone);
  std::uintmax_t mostHeldBack = 0;
  onProgress = [&] {
    std::ifstream file{folder.file("copy.zip"), std::ios::binary | std::ios::ate};
    mostHeldBack = std::max(mostHeldBack, progress.back() - static_cast<std::uintmax_t>(file.tellg()));
  };
  ASSERT_EQ(fetch(), kDone);
  EXPECT_LT(mostHeldBack, 20'000U);
}

TEST_P(ArchivesOverIso, ThatEndShortAreAFailure) {
  ASSERT_EQ(send(pattern(1000)), kDone);
  cpu.inject(sim::fault::setByte(13, 0), with(kUploadPart, 3));
  EXPECT_EQ(fetch(), (Outcome{-506, 0}));

  // A whole block, whose head announces more than it holds.
  cpu.with([](sim::State& state) { state.blocks.at(kArchive).at(29) = 1; });
  EXPECT_EQ(fetch(), (Outcome{-506, 0}));
}

TEST_P(ArchivesOverIso, AreNotFetchedWithoutTheirWholeDescriptor) {
  ASSERT_EQ(send(pattern(10)), kDone);
  cpu.inject(sim::fault::cutTo(100), with(kUploadPart));
  EXPECT_EQ(fetch(), (Outcome{-505, 0}));
  EXPECT_EQ(fetchedName, folder.file("copy"));
}

TEST_P(ArchivesOverIso, TouchNoPathThatTheCpuMadeUp) {
  std::filesystem::create_directory(folder.path() / "copy.");
  ASSERT_EQ(send(pattern(10), "/x"), kDone);
  EXPECT_EQ(fetch(), refusedWith(524));
  EXPECT_EQ(fetchedName, folder.file("copy"));
  EXPECT_EQ(fetchedExtension, "???");
  EXPECT_TRUE(std::filesystem::is_empty(folder.path() / "copy."));
}

TEST_P(ArchivesOverIso, NeedTheirBlockAndAPlaceForTheFile) {
  ASSERT_EQ(send(pattern(10)), kDone);
  EXPECT_EQ(fetch("missing/copy"), refusedWith(508));
  cpu.with([](sim::State& state) { state.blocks.erase(kArchive); });
  EXPECT_EQ(fetch(), refusedWith(0xD209));
  EXPECT_FALSE(std::filesystem::exists(fetchedName));
}

#ifndef _WIN32
// The small archive fails only when the file is closed.
TEST_P(ArchivesOverIso, FailOnAFullDisk) {
  std::filesystem::create_symlink("/dev/full", folder.file("copy.zip"));
  for (const std::size_t size : {10U, 50'000U}) {
    ASSERT_EQ(send(pattern(size)), kDone);
    EXPECT_EQ(fetch(), (Outcome{-506, 0})) << size;
  }
}
#endif

class ArchivesOverNetLink : public Archives {
 protected:
  // What the gateway got: 'a' for an acknowledge message, 'T' for a numbered telegram, 'F' for a final acknowledge.
  std::string takeMessages() {
    // The last acknowledge of a transfer has no reply; that of the next exchange shows that it has arrived.
    EXPECT_EQ(call(MPI_V2_MPI_UhrzeitAuslesen, Buffer(8).data()), kDone);
    sim::Gateway& gateway = static_cast<GatewayRig&>(station.rig()).gateway;
    std::string letters;
    for (const Buffer& message : gateway.messages()) {
      letters += message.size() == 8 ? 'a' : message.at(13) == 0xB0 ? 'F' : 'T';
    }
    gateway.tcp().clearTraffic();
    return letters;
  }
};

INSTANTIATE_TEST_SUITE_P(, ArchivesOverNetLink,
                         testing::Values(Route{netLinkTransport(), true}, Route{netLinkTransport(), false}),
                         testing::PrintToStringParamName());

TEST_P(ArchivesOverNetLink, AreAcknowledgedStepByStep) {
  takeMessages();
  const std::string exchange = takeMessages();
  const std::string job = "aTaaaF";  // also a part, and the CPU's job that follows it
  const std::string block = job + "aaF" + job + "aTa" + job;
  const std::string program = job + "aaaF" + job + job + "aTa";

  ASSERT_EQ(send(pattern(2)), kDone);
  EXPECT_THAT(takeMessages(), testing::EndsWith((ontoCard ? block + block : program) + exchange));
  ASSERT_EQ(fetch(), kDone);
  EXPECT_THAT(takeMessages(), testing::EndsWith("F" + job + job + job + exchange));
}

class ArchiveOntoCard : public testing::Test, protected ArchiveHost {
 protected:
  ArchiveOntoCard() : ArchiveHost{{isoTransport(), true}} {}
};

TEST_F(ArchiveOntoCard, IsAnnouncedWithSixDigitsAndNoMore) {
  setCardSize(4'000'000);
  cpu.clearLog();
  EXPECT_EQ(send(Buffer(999'921)), refusedWith(523));
  EXPECT_THAT(cpu.received(), IsEmpty());

  cpu.inject(sim::fault::refuse(0xD241), with(0x1A));
  EXPECT_EQ(send(Buffer(999'920)), refusedWith(0xD241));
  EXPECT_THAT(cpu.received().back(),
              IsHex("32 01 00 00 ?? 00 0020 0000 1A 00 01 00 00 00 00 00 09 '_0B32769P' 0D '1999998000006'"));
}

TEST_F(ArchiveOntoCard, GetsNoDescriptorUnlessItWasInserted) {
  cpu.inject(sim::fault::refuse(0xD20F), with(kInsert));
  EXPECT_EQ(send(pattern(10)), refusedWith(0xD20F));
  EXPECT_EQ(cpu.block(kDescriptor), std::nullopt);
}

class ArchiveIntoLoadMemory : public testing::Test, protected ArchiveHost {
 protected:
  ArchiveIntoLoadMemory() : ArchiveHost{{isoTransport(), false}} {}
};

TEST_F(ArchiveIntoLoadMemory, IsFollowedByTheAdditionalBlocks) {
  const Buffer db = sim::makeBlock({BlockType::DB, 5}, pattern(400));
  setCardSize(10 + descriptorSize() + db.size() - 1);
  EXPECT_EQ(send(pattern(10), "zip", db), refusedWith(523));
  setCardSize(10 + descriptorSize() + db.size());
  ASSERT_EQ(send(pattern(10), "zip", db), kDone);
  EXPECT_EQ(cpu.block({BlockType::DB, 5}), db);

  // A sum that would wrap in 32 bits.
  unsigned char unread = 0;
  EXPECT_EQ(outcomeOf([&](short* error) {
              return MPI_V2_MPI_DateiInEEPROMSenden(id, Name{folder.file("project")}, 32769, &unread, 0xFFFFFFF0, error,
                                                    nullptr, nullptr, nullptr, nullptr);
            }),
            refusedWith(523));
}

class ArchiveOverS7Online : public testing::Test, protected ArchiveHost {
 protected:
  ArchiveOverS7Online() : ArchiveHost{{s7OnlineTransport(), false}} {}
};

TEST_F(ArchiveOverS7Online, CannotGoIntoLoadMemory) { EXPECT_EQ(send(pattern(10)), (Outcome{-505, 0})); }

}  // namespace
}  // namespace tq4::test
