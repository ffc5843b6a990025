#include "api/download_forms.h"

#include <algorithm>

#include "tq4/mpi_v2/archives.h"
#include "transport/dialog/download.h"

namespace tq4::test {
namespace {

using sim::BlockType;
using sim::Buffer;

constexpr sim::BlockId kFc3{BlockType::FC, 3};
constexpr sim::BlockId kDescriptor{BlockType::SDB, 32768};
constexpr sim::BlockId kArchive{BlockType::SDB, 32769};

// 222 bytes go in each part.
constexpr std::size_t kThreeParts = 600;
// Behind the head and the descriptor that a card send puts in front of the file.
constexpr std::size_t kFileOfThreeParts = 400;

// A card send stamps its blocks with the time at which it made them, in their heads and wherever else they carry it.
std::optional<Buffer> unstamped(std::optional<Buffer> block) {
  constexpr std::size_t kMadeAt = 16;
  constexpr std::size_t kMadeSize = 6;
  if (block && block->size() >= kMadeAt + kMadeSize) {
    const Buffer made{block->begin() + kMadeAt, block->begin() + kMadeAt + kMadeSize};
    for (auto stamp = block->begin();
         (stamp = std::search(stamp, block->end(), made.begin(), made.end())) != block->end();) {
      stamp = std::fill_n(stamp, kMadeSize, 0);
    }
  }
  return block;
}

}  // namespace

DownloadForms::DownloadForms(const Transport& transport, int id, sim::Cpu& cpu)
    : id_{id},
      cpu_{cpu},
      image_{sim::makeBlock(kFc3, pattern(kThreeParts - sim::kBlockHeadSize - sim::kBlockFooterSize))},
      file_{folder_.write("project.zip", pattern(kFileOfThreeParts))} {
  cpu_.setMode(sim::Mode::Stop);
  const auto block = [this] { return cpu_.block(kFc3); };
  const auto forgetBlock = [this] { cpu_.with([](sim::State& state) { state.blocks.erase(kFc3); }); };
  const auto programImage = [this] {
    Buffer image = cpu_.with([](sim::State& state) { return state.memoryCardImage; });
    return image.empty() ? std::nullopt : std::optional{image};
  };
  const auto forgetProgramImage = [this] { cpu_.with([](sim::State& state) { state.memoryCardImage.clear(); }); };

  const bool patient = transport.kind != TQ4_BRENTA_SERIAL && transport.kind != TQ4_S7ONLINE;
  const auto send = [this](auto function, auto... arguments) {
    return outcomeOf([&](short* error) { return function(id_, arguments..., error); });
  };
  forms_.push_back({.name = "block",
                    .send = [=, this] { return send(MPI_V2_MPI_BausteinInAGUebertragen, image_.data(), Name{"FC3"}); },
                    .held = block,
                    .forget = forgetBlock,
                    .outwaitsAnyTimeout = patient});
  if (transport.offers(Service::LongTransfers)) {
    forms_.push_back(
        {.name = "long block",
         .send = [=, this] { return send(MPI_V2_MPI_BausteinInAGUebertragen_Long, image_.data(), Name{"FC3"}); },
         .held = block,
         .forget = forgetBlock,
         .variant = true,
         .outwaitsAnyTimeout = patient});
  }
  forms_.push_back({.name = "program",
                    .send =
                        [=, this] {
                          return send(MPI_V2_MPI_BausteineInEEPROMSenden, image_.data(),
                                      static_cast<TQ4_ULONG>(image_.size()));
                        },
                    .held = programImage,
                    .forget = forgetProgramImage});
  if (transport.kind != TQ4_S7ONLINE) {
    forms_.push_back({.name = "file to the card",
                      .send = [this] { return sendToCard(false); },
                      .held = [=] { return unstamped(programImage()); },
                      .forget = forgetProgramImage,
                      .requests = 3,
                      .waitsForEachJob = dialog::kCardTries.tries});
  }
  forms_.push_back({.name = "project to the card",
                    .send = [this] { return sendToCard(true); },
                    .held = [this]() -> std::optional<Buffer> {
                      const std::optional<Buffer> archive = unstamped(cpu_.block(kArchive));
                      const std::optional<Buffer> descriptor = unstamped(cpu_.block(kDescriptor));
                      if (!archive && !descriptor) {
                        return std::nullopt;
                      }
                      return sim::Builder{}.append(archive.value_or(Buffer{})).append(descriptor.value_or(Buffer{}));
                    },
                    .forget =
                        [this] {
                          cpu_.with([](sim::State& state) {
                            state.blocks.erase(kArchive);
                            state.blocks.erase(kDescriptor);
                          });
                        },
                    .requests = 3,
                    .waitsForEachJob = dialog::kCardTries.tries});
  for (DownloadForm& form : forms_) {
    EXPECT_EQ(form.send(), kDone) << form.name;
    form.whole = form.held();
    EXPECT_TRUE(form.whole) << form.name;
    form.forget();
  }
}

Outcome DownloadForms::sendToCard(bool project) {
  return outcomeOf([&](short* error) {
    return project ? MPI_V2_MPI_ProjektInMMCSenden(id_, Name{file_}, 32769, error, Name{"plant"}, nullptr, Name{"zip"},
                                                   nullptr)
                   : MPI_V2_MPI_DateiInEEPROMSenden(id_, Name{file_}, 32769, nullptr, 0, error, Name{"plant"}, nullptr,
                                                    Name{"zip"}, nullptr);
  });
}

}  // namespace tq4::test
