#include "api/services.h"

namespace tq4::test {
namespace {

using sim::BlockType;
using sim::Buffer;

constexpr sim::BlockId kFc12{BlockType::FC, 12};
constexpr Outcome kNoSuchBlock = refusedWith(0xD209);

Buffer blockOfSize(std::size_t size, sim::BlockId id = kFc12) {
  return sim::makeBlock(id, pattern(size - sim::kBlockHeadSize - sim::kBlockFooterSize));
}

// An upload leaves the head of the first answer in front of the block.
std::size_t imageOffset(const Transport& transport) { return transport.answerPrefix + 18; }

TEST_P(Services, BlocksComeBackAsTheyWereSent) {
  // One part, one part and a byte, two parts exactly, many.
  for (const std::size_t size : {222, 223, 444, 5000}) {
    SCOPED_TRACE(size);
    Buffer image = blockOfSize(size);
    ASSERT_EQ(call(MPI_V2_MPI_BausteinInAGUebertragen, image.data(), Name{"FC12"}), kDone);
    EXPECT_EQ(cpu.block(kFc12), image);

    Buffer uploaded(imageOffset(GetParam()) + size);
    unsigned short length = 0;
    ASSERT_EQ(call(MPI_V2_MPI_BausteinEmpfangen, hex("'0C00012'").data(), uploaded.data(), &length,
                   static_cast<unsigned short>(uploaded.size())),
              kDone);
    EXPECT_EQ(length, uploaded.size());
    EXPECT_EQ(sim::copyOf(sim::from(uploaded, imageOffset(GetParam()))), image);
  }
}

TEST_P(Services, BlocksBeyond64KbComeBackAsTheyWereSent) {
  Buffer image = blockOfSize(66'000);
  Buffer uploaded(imageOffset(GetParam()) + image.size());
  TQ4_ULONG length = 0;
  const Outcome expected = offers(Service::LongTransfers) ? kDone : kNotOffered;

  ASSERT_EQ(call(MPI_V2_MPI_BausteinInAGUebertragen_Long, image.data(), Name{"FC12"}), expected);
  ASSERT_EQ(call(MPI_V2_MPI_BausteinEmpfangen_Long, hex("'0C00012'").data(), uploaded.data(), &length,
                 static_cast<TQ4_ULONG>(uploaded.size())),
            expected);
  if (expected == kDone) {
    EXPECT_TRUE(cpu.block(kFc12) == image);
    EXPECT_EQ(length, uploaded.size());
    EXPECT_TRUE(sim::copyOf(sim::from(uploaded, imageOffset(GetParam()))) == image);
  }
}

TEST_P(Services, DownloadRefusedAtAnyStepIsReported) {
  Buffer image = blockOfSize(300);
  // The CPU sends: the answer to the request, two jobs for parts, the closing job, the answer to the insertion.
  for (const std::size_t step : {0, 3, 4}) {
    SCOPED_TRACE(step);
    cpu.inject(sim::fault::refuse(0xD20C), step);
    EXPECT_EQ(call(MPI_V2_MPI_BausteinInAGUebertragen, image.data(), Name{"FC12"}), refusedWith(0xD20C));
    EXPECT_FALSE(cpu.block(kFc12));
  }
  EXPECT_EQ(call(MPI_V2_MPI_BausteinInAGUebertragen, image.data(), Name{"FC12"}), kDone);
}

// The CPU takes its time to make room for a block. Only the hosted libraries keep their own time-outs for it.
TEST_P(Services, ADownloadOutwaitsASlowCpuWhateverTheReadTimeout) {
  const unsigned short kind = GetParam().kind;
  const int firstJobMissed = kind == TQ4_S7ONLINE ? -14 : kind == TQ4_BRENTA_SERIAL ? -12 : 0;
  const std::chrono::milliseconds kLate{200};
  Buffer image = blockOfSize(300);
  station.setTimeout(kLate / 4);
  // The CPU sends: the answer to the request, two jobs for parts, the closing job, the answer to the insertion.
  for (const std::size_t late : firstJobMissed == 0 ? std::vector<std::size_t>{1, 2, 4} : std::vector<std::size_t>{1}) {
    cpu.inject(sim::fault::delay(kLate), late);
  }
  EXPECT_EQ(call(MPI_V2_MPI_BausteinInAGUebertragen, image.data(), Name{"FC12"}), (Outcome{firstJobMissed, 0}));
  EXPECT_EQ(cpu.block(kFc12).has_value(), firstJobMissed == 0);

  station.reconnect();
  Buffer clock(8);
  cpu.inject(sim::fault::delay(kLate));
  EXPECT_NE(call(MPI_V2_MPI_UhrzeitAuslesen, clock.data()).result, 0);
}

TEST_P(Services, UploadThatCannotBeCompletedIsReported) {
  Buffer uploaded(1000);
  unsigned short length = 0;
  const auto upload = [&](unsigned short capacity) {
    return call(MPI_V2_MPI_BausteinEmpfangen, hex("'0C00012'").data(), uploaded.data(), &length, capacity);
  };
  EXPECT_EQ(upload(1000), kNoSuchBlock);

  cpu.putBlock(blockOfSize(600));
  EXPECT_EQ(upload(599), refusedWith(521));

  constexpr std::size_t kSecondPart = 2;
  constexpr std::size_t kMoreFollowsAt = 13;
  cpu.inject(sim::fault::refuse(0xD20C), kSecondPart);
  EXPECT_EQ(upload(1000).errorWord, 0xD20C);
  station.reconnect();
  cpu.inject(sim::fault::setByte(kMoreFollowsAt, 0), kSecondPart);
  EXPECT_NE(upload(1000), kDone);
}

TEST_P(Services, DeletesBlocks) {
  cpu.putDb(7, hex("0707"));
  cpu.putDb(8, hex("0808"));

  EXPECT_EQ(call(MPI_V2_MPI_BausteinLoeschen, Name{"DB7"}), kDone);
  EXPECT_FALSE(cpu.block({BlockType::DB, 7}));
  EXPECT_EQ(call(MPI_V2_MPI_BausteinLoeschen, Name{"DB7"}), kNoSuchBlock);

  const bool offered = offers(Service::DeleteA);
  EXPECT_EQ(call(MPI_V2_MPI_BausteinLoeschen_A, Name{"DB8"}).result, offered ? 0 : kNotOffered.result);
  EXPECT_EQ(cpu.block({BlockType::DB, 8}).has_value(), !offered);
}

TEST_P(Services, SendsAProgramToTheMemoryCard) {
  cpu.setMode(sim::Mode::Stop);
  // The second makes two full parts, which an empty one has to follow.
  for (const std::size_t size : {500, 444}) {
    SCOPED_TRACE(size);
    Buffer program = sim::Builder{}.append(blockOfSize(100, {BlockType::OB, 1})).append(blockOfSize(size - 100));
    EXPECT_EQ(call(MPI_V2_MPI_BausteineInEEPROMSenden, program.data(), static_cast<TQ4_ULONG>(size)), kDone);
    // The send is not answered at its end, so a further exchange has to show that the CPU is through with it.
    EXPECT_EQ(call(MPI_V2_MPI_AGKomprimieren), kDone);
    EXPECT_EQ(cpu.with([](sim::State& state) { return state.memoryCardImage; }), program);
  }
}

}  // namespace
}  // namespace tq4::test
