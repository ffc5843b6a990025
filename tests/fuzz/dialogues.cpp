// Arbitrary answers to every dialogue but the transfers.
#include <cstdlib>
#include <functional>

#include "fuzz/scripted_link.h"
#include "transport/dialog/commands.h"
#include "transport/dialog/jobs.h"

using namespace tq4;
using namespace tq4::dialog;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzedDataProvider script{data, size};
  const Services none{};
  TMPI_V2Class connection{0, 0, none};
  test::ScriptedLink link{connection, script};

  std::vector<std::uint8_t> buffer(script.ConsumeIntegralInRange<std::size_t>(0, 1000));
  ByteWriter answer{buffer};
  const auto request = script.ConsumeBytes<std::uint8_t>(script.ConsumeIntegralInRange<std::size_t>(0, 40));
  const auto word = script.ConsumeIntegral<std::uint16_t>();
  const bool first = script.ConsumeBool();
  const bool second = script.ConsumeBool();

  const Steps steps{.reference = first ? Reference::Waived : Reference::Compared};
  std::array<std::uint8_t, 8> bytes{};
  SzlQuery szl{word, 0, second, word};
  BlockQuery block{std::span{bytes}.first<7>(), std::span{bytes}.first<3>()};
  std::uint16_t job = 0;
  bool accepted = false;
  ErrorWord error = 0;

  const std::function<int()> dialogues[] = {
      [&] { return setUpCommunication(link, 1, steps, error); },
      [&] {
        return accessVariables(link, {pdu::VariableJob::Read, request, {}}, steps, answer, error);
      },
      [&] {
        return accessVariables(link, {pdu::VariableJob::Write, request, bytes}, steps, answer, error);
      },
      [&] { return changeMode(link, pdu::Stop, steps, error); },
      [&] { return hotRestart(link, steps, error); },
      [&] { return compress(link, steps, error); },
      [&] { return copyRamToRom(link, steps, error); },
      [&] { return deleteBlock(link, block.block, pdu::FileSystem::Both, steps, answer, error); },
      [&] { return command(link, pdu::AGUrloeschen, steps, error); },
      [&] { return passPassword(link, bytes, steps, accepted, error); },
      [&] { return readClock(link, steps, bytes, error); },
      [&] { return passThrough(link, request, steps, answer, error); },
      [&] { return readSzl(link, szl, steps, first ? SzlRefusal::Fails : SzlRefusal::Completes, answer, error); },
      [&] { return countBlocks(link, steps, answer, error); },
      [&] { return listBlocks(link, word, steps, answer, error); },
      [&] { return describeBlock(link, block, steps, answer, error); },
      [&] { return readStack(link, pdu::UStackDatenAbrufen(1), steps, answer, error); },
      [&] { return readBStack(link, steps, {}, answer, error); },
      [&] { return statusOnce(link, request, steps, {}, answer, error); },
      [&] { return controlOnce(link, request, steps, {}, answer, error); },
      [&] { return startJob(link, request, steps, job, error); },
      [&] {
        return pollJob(link, {request, word, first, second}, blockStatusCycle(0), steps, {}, answer, error);
      },
      [&] { return dropJob(link, pdu::AuftragBeenden1(word), steps, error); },
  };
  const int result = dialogues[script.ConsumeIntegralInRange<std::size_t>(0, std::size(dialogues) - 1)]();
  // An answer that was cut must never pass for a whole one.
  if (result == 0 && error == 0 && !answer.ok()) {
    std::abort();
  }
  return 0;
}
