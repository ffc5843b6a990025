// The simulator could share a misreading of the protocol with the library, so Wireshark reads a whole session too.
#include "api/operand_list.h"
#include "api/services.h"
#include "harness/job_records.h"
#include "harness/rigs/iso_rig.h"
#include "harness/tshark.h"

namespace tq4::test {
namespace {

using sim::Buffer;

// Frames that follow each other closely reach the server together, and would share a summary.
std::vector<sim::Segment> frameByFrame(const std::vector<sim::Segment>& traffic) {
  std::vector<sim::Segment> frames;
  for (const sim::Segment& segment : traffic) {
    for (sim::View rest = segment.bytes; !rest.empty(); rest = sim::from(rest, sim::wordAt(rest, 2))) {
      frames.push_back(
          {segment.connection, segment.fromClient, sim::copyOf(sim::slice(rest, 0, sim::wordAt(rest, 2)))});
    }
  }
  return frames;
}

class DissectedSession : public testing::Test, protected Connected {
 protected:
  DissectedSession() : Connected{isoTransport()} {}

  void accessOperands() {
    cpu.putDb(5, Buffer(100));
    OperandList list{{{TQ4_DATA_BLOCK, 10, 1, 0x5A, 5}, {TQ4_FLAGS, 20, 2, 0x1234}, {TQ4_TIMERS, 3, 2, 0x2015}}};
    EXPECT_EQ(list.write(id), 0);
    EXPECT_EQ(list.read(id), 0);
    unsigned short error = 0;
    EXPECT_TRUE(MPI_V2_Allg_WriteBit_2(id, TQ4_OUTPUTS, 5, 3, 1, 0, &error));
  }

  void handleBlocks() {
    Buffer image = sim::makeBlock({sim::BlockType::FC, 12}, pattern(200));
    EXPECT_EQ(call(MPI_V2_MPI_BausteinInAGUebertragen, image.data(), Name{"FC12"}), kDone);
    unsigned short length = 0;
    EXPECT_EQ(call(MPI_V2_MPI_BausteinEmpfangen, hex("'0C00012'").data(), answer_.data(), &length, kAnswerSize), kDone);
    EXPECT_EQ(call(MPI_V2_MPI_GetFCBausteinverzeichnis_AG, std::make_unique<BausteinverzeichnisStruct>().get()), kDone);
    short error = 0;
    EXPECT_EQ(MPI_V2_MPI_BausteinVorhanden(id, Name{"FC12"}, &error, nullptr), 1);
    EXPECT_EQ(call(MPI_V2_MPI_BausteinLoeschen, Name{"FC12"}), kDone);
    EXPECT_EQ(call(MPI_V2_MPI_AGKomprimieren), kDone);
  }

  void runJobs() {
    Records<StrukturStatusSteuernVariable> list{
        {{.code = 0x0201, .address = 20, .inControl = 1, .inStatus = 1, .size = 2}}};
    short length = 0;
    short error = 0;
    unsigned short job = 0;
    int pending = 0;
    EXPECT_EQ(MPI_V2_MPI_AufrufSteuernVarSingleShot(id, answer_.data(), &length, list.data(), &error, 1), 0);
    EXPECT_EQ(MPI_V2_MPI_EinleitungStatusVarKontinuierlich(id, list.data(), 2, 0, &job, &error, 1), 0);
    EXPECT_EQ(call(MPI_V2_MPI_StatusVarKontinuierlichAufrufen, answer_.data(), &length, job, &pending), kDone);
    EXPECT_EQ(call(MPI_V2_MPI_AuftragBeenden1, &job), kDone);

    cpu.putBlock(sim::makeBlock({sim::BlockType::FB, 7}, pattern(20)));
    Records<StrukturBausteinStatus> statements{{{.address = 4, .entrySize = 4, .request = 0x8001}}};
    TAufrufUmgebungStruct environment{.noEnvironment = 1};
    EXPECT_EQ(MPI_V2_MPI_EinleitungBausteinstatusKontinuierlich(id, statements.data(), 1, Name{"FB7"}, &job,
                                                                &environment, 0x8000, &error),
              0);
    EXPECT_EQ(MPI_V2_MPI_EinleitungBausteinstatusKontinuierlich_Neu(id, statements.data(), 1, Name{"FB7"}, &job,
                                                                    &environment, 0x8000, &error, false),
              0);
  }

  void controlTheCpu() {
    unsigned short listLength = 0;
    EXPECT_EQ(call(MPI_V2_MPI_GetIdentifikationsSZL, answer_.data(), short{kAnswerSize}, &listLength), kDone);
    cpu.protect(sim::Protection::Write, "secret");
    std::array<char, 9> password{"secret"};
    int accepted = 0;
    MPI_V2_MPI_PasswortStringToBin(password.data(), answer_.data(), 0x55);
    EXPECT_EQ(call(MPI_V2_MPI_PasswortUebergeben, answer_.data(), &accepted), kDone);
    EXPECT_EQ(call(MPI_V2_MPI_UhrzeitAuslesen, answer_.data()), kDone);
    EXPECT_EQ(call(MPI_V2_MPI_UhrzeitUebergeben, answer_.data()), kDone);
    EXPECT_EQ(call(MPI_V2_MPI_Stop), kDone);

    constexpr unsigned char kFirst = 1;
    cpu.with([](sim::State& state) {
      state.stack = {{.block = {sim::BlockType::OB, 1}, .localData = pattern(20), .priority = kFirst}};
    });
    short length = 0;
    EXPECT_EQ(call(MPI_V2_MPI_BStackDatenAbrufen, answer_.data(), &length), kDone);
    EXPECT_EQ(call(MPI_V2_MPI_UStackDatenAbrufen, answer_.data(), kFirst, &length), kDone);
    EXPECT_EQ(call(MPI_V2_MPI_LStackDatenAbrufen, answer_.data(), kFirst, kFirst, &length), kDone);
    EXPECT_EQ(call(MPI_V2_MPI_RamNachRomUebertragen), kDone);
    EXPECT_EQ(call(MPI_V2_MPI_AGUrloeschen), kDone);
    EXPECT_EQ(call(MPI_V2_MPI_Neustart), kDone);
  }

 private:
  static constexpr unsigned short kAnswerSize = 1000;
  Buffer answer_ = Buffer(kAnswerSize);
};

TEST_F(DissectedSession, EveryRequestIsTheServiceMeant) {
  accessOperands();
  handleBlocks();
  runJobs();
  controlTheCpu();
  const Capture capture{frameByFrame(static_cast<IsoRig&>(station.rig()).server.tcp().traffic())};

  EXPECT_THAT(capture.complaints(), testing::IsEmpty());

  // tshark's summaries end in what is particular to the request.
  const std::vector<std::string> meant{
      "[Setup communication]", "[Write Var]", "[Read Var]", "[Write Var]",
      // Blocks.
      "[Request download] -> Block:[FC12]", "[Download block]", "[Download block]", "[Download ended]", "_INSE(FC12)",
      "[Start upload] -> Block:[FC12]", "[Upload]", "[Upload]", "[End upload]", "[List blocks]",
      "[List blocks of type] Type:[FC]", "[Get block info] -> Block:[FC 12]", "_DELE(FC12)", "_GARB()",
      // Jobs.
      "[Modify variable]", "[Variable status]", "[Enable job]", "[Delete job]", "[Block status]", "[Block status v2]",
      // The CPU as a whole.
      "[Read SZL] ID=0x001c Index=0x0000", "[Read SZL]", "[PLC password]", "[Read clock]", "[Set clock]", "[PLC Stop]",
      "[Output BSTACK]", "[Output ISTACK]", "[Output LSTACK]", "_MODU(\"EP\")", "[Memory reset]", "P_PROGRAM()"};
  const std::vector<std::string> summaries = capture.fields("s7comm && tcp.dstport == 102", {"_ws.col.Info"});
  ASSERT_EQ(summaries.size(), meant.size()) << testing::PrintToString(summaries);
  for (std::size_t index = 0; index < meant.size(); ++index) {
    EXPECT_THAT(summaries[index], testing::EndsWith(meant[index]));
  }

  // Areas, DBs, bytes and bits of the items written.
  EXPECT_THAT(capture.fields("s7comm.param.func == 5 && tcp.dstport == 102",
                             {"s7comm.param.item.area", "s7comm.param.item.db", "s7comm.param.item.address.byte",
                              "s7comm.param.item.address.bit", "s7comm.resp.data"}),
              testing::ElementsAre("0x84,0x83,0x1d|5,0,0|10,20|0,0|5a,1234,2015", "0x82|0|5|3|01"));
}

}  // namespace
}  // namespace tq4::test
