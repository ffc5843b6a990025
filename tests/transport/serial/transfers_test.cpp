// What is peculiar to the transfers over the PC adapter. The table of services and the archive tests cover the rest.
#include "harness/temp_folder.h"
#include "pdu/block_names.h"
#include "transport/serial/adapter.h"

namespace tq4::test {
namespace {

using sim::BlockType;
using sim::Buffer;

class NullSink final : public ByteSink {
 public:
  bool write(Bytes /*piece*/) override { return true; }
};

// The adapter's DLE for one final acknowledge of an upload gets lost. The start and the end of the upload both answer
// that with -12; the start has counted its exchange by then, the end has not.
TEST_F(Adapter, AnUploadCountsOnlyTheExchangesWhoseFinalAcknowledgeWasTaken) {
  const pdu::SevenByteId archive = pdu::sevenByteId(pdu::threeByteId(pdu::BlockType::SDB, 32769));
  cpu.putBlock(sim::makeBlock({BlockType::SDB, 32769}, pattern(10)));
  const auto blockUpload = [&] {
    constexpr unsigned short kSize = 1000;
    Buffer buffer(kSize);
    unsigned short length = 0;
    Buffer block{archive.begin(), archive.end()};
    return call(MPI_V2_MPI_BausteinEmpfangen, block.data(), buffer.data(), &length, kSize);
  };
  const auto archiveUpload = [&] {
    NullSink sink;
    ErrorWord error = 0;
    const int result = connection.SDB32769Empfangen(archive, sink, error);
    return Outcome{result, error};
  };
  struct Case {
    std::size_t acknowledge;  // 0 for the start, 1 for the only part, 2 for the end
    int result;
    int exchangesCounted;
  };

  for (const auto& [name, upload] : {std::pair{"block", std::function<Outcome()>{blockUpload}},
                                     std::pair{"archive", std::function<Outcome()>{archiveUpload}}}) {
    ASSERT_EQ(upload(), kDone) << name;
    for (const Case& lost : {Case{0, -12, 1}, Case{1, -23, 1}, Case{2, -12, 2}}) {
      SCOPED_TRACE(testing::Message{} << name << " upload, acknowledge " << lost.acknowledge);
      const Counters before = counters();
      adapter.loseDleForAcknowledge(lost.acknowledge);
      EXPECT_EQ(upload(), (Outcome{lost.result, 0}));
      EXPECT_EQ(counters(), before.advancedBy(lost.exchangesCounted));
      ASSERT_EQ(recover(), kDone);
    }
  }
}

// After an archive has gone into load memory, the connection is built up again and the protection data are read.
TEST_F(Adapter, AnArchiveInLoadMemoryIsStoredWhateverTheReadAfterTheReconnectGives) {
  const auto protectionData = [](sim::View pdu) {
    const Buffer list = hex("01 32 00 04");
    return pdu[1] == 7 && std::search(pdu.begin(), pdu.end(), list.begin(), list.end()) != pdu.end();
  };
  const TempFolder folder;
  const std::string file = folder.write("project.zip", pattern(300));
  cpu.setMode(sim::Mode::Stop);

  for (const sim::Fault& fault : {sim::fault::refuse(0xD406), sim::fault::cutTo(20)}) {
    cpu.with([](sim::State& state) { state.blocks.erase({BlockType::SDB, 32769}); });
    cpu.inject(fault, protectionData);
    EXPECT_EQ(outcomeOf([&](short* error) {
                return MPI_V2_MPI_DateiInEEPROMSenden(id, Name{file}, 32769, nullptr, 0, error, Name{"plant"}, Name{""},
                                                      Name{"zip"}, nullptr);
              }),
              kDone);
    EXPECT_EQ(cpu.armedFaults(), 0U);
    EXPECT_TRUE(cpu.block({BlockType::SDB, 32769}));
  }
}

}  // namespace
}  // namespace tq4::test
