// What hosts do with the telegrams of jobs themselves, and what block status does alike on every transport.
#include "api/services.h"
#include "harness/job_records.h"

namespace tq4::test {
namespace {

using namespace std::chrono_literals;
using sim::Area;
using sim::Buffer;
using Variable = StrukturStatusSteuernVariable;
using Statement = StrukturBausteinStatus;

class JobTelegrams : public testing::Test, protected Connected {
 protected:
  JobTelegrams() : Connected{isoTransport()} {}

  Records<Variable> list{
      {{.code = 0x0201, .address = 6, .valueToWrite = 0x1234, .inControl = 1, .inStatus = 1, .size = 2}}};
  Buffer buffer = Buffer(1000);
  short length = 0;
};

TEST_F(JobTelegrams, AHostSendsRequestsOfItsOwn) {
  ASSERT_EQ(MPI_V2_MPI_SteuernVarBefehlZusammenstellen(id, buffer.data(), &length, list.data(), 1), 1);
  EXPECT_EQ(length, MPI_V2_MPI_GetBefehlsLaengeSteuernVarSingle() + 12);
  EXPECT_EQ(call(MPI_V2_MPI_SteuernVariableSingleShot, buffer.data(), buffer.data(), short{5}, &length).result, 510);
  ASSERT_EQ(call(MPI_V2_MPI_SteuernVariableSingleShot, buffer.data(), buffer.data(), short{70}, &length), kDone);
  EXPECT_EQ(MPI_V2_MPI_SteuernVarDatenVomAGAuswerten(id, buffer.data(), length, list.data()), 1);
  EXPECT_THAT(cpu.read({Area::Flags, 6}, 2), IsHex("1234"));

  // The start of a control job serves for a status job as well: only the request differs.
  unsigned short words = 0;
  unsigned short job = 0;
  ASSERT_EQ(MPI_V2_MPI_StatusVarArrayToWordArray(id, buffer.data(), list.data(), &words, 1), 1);
  EXPECT_EQ(words, 32);
  EXPECT_EQ(2 * words, MPI_V2_MPI_GetBefehlslaengeStatusVariableKonti() + 6);
  ASSERT_EQ(call(MPI_V2_MPI_SteuernVariableKontinuierlichEinleiten, buffer.data(), &job, short{64}), kDone);
  Buffer poll =
      hex("000C 00000000 3207 000000 00 000C 001E 0001120812 41 0E 00 00000000 FF09 001A"
          "0014 0002 00000000 0001 0000 0000 0001 0001 0001 0001 0000 FFFF");
  ASSERT_EQ(
      call(MPI_V2_MPI_StatusVariableKontinuierlichAbfragen, poll.data(), buffer.data(), &job, short{58}, &length, 0),
      kDone);
  EXPECT_EQ(MPI_V2_MPI_StatusVarDatenVomAGAuswerten(id, buffer.data(), length, list.data(), 0), 1);
  EXPECT_EQ(list[0].valueRead, 0x1234U);

  cpu.write({Area::Flags, 6}, hex("5678"));
  ASSERT_EQ(call(MPI_V2_MPI_SteuernVariableKontinuierlichAbfahren, poll.data(), buffer.data(), &job, short{58}, &length,
                 0, 0),
            kDone);
  EXPECT_EQ(MPI_V2_MPI_StatusVarDatenVomAGAuswerten(id, buffer.data(), length, list.data(), 0), 1);
  EXPECT_EQ(list[0].valueRead, 0x5678U);
}

TEST_F(JobTelegrams, AListWithoutParticipantsSendsNothing) {
  list[0].inControl = 0;
  short error = 0;
  unsigned short job = 0;
  EXPECT_EQ(MPI_V2_MPI_AufrufSteuernVarSingleShot(id, buffer.data(), &length, list.data(), &error, 1), -100);
  EXPECT_EQ(MPI_V2_MPI_AufrufStatusVarSingleShot(id, buffer.data(), &length, nullptr, &error, 1), -100);
  EXPECT_EQ(MPI_V2_MPI_EinleitungSteuernVarKontinuierlich(id, list.data(), 2, 0, &job, &error, 1), 0);
  EXPECT_EQ(error, 510);
  EXPECT_THAT(cpu.received(), testing::IsEmpty());
}

TEST_F(JobTelegrams, OnlyThePcAdapterShowsItsBlockStatusTemplate) {
  EXPECT_EQ(MPI_V2_MPI_GetBefehlBstStatusPtr(id), nullptr);
  EXPECT_EQ(MPI_V2_MPI_GetBefehlBstStatusLaenge(id), 0);

  int serial = 0;
  ASSERT_TRUE(MPI_V2_NeueInstanzAnlegen(&serial, TQ4_PC_ADAPTER));
  Records<Statement> statements{{{.address = 0x10, .entrySize = 4, .request = 0x8001}}};
  TAufrufUmgebungStruct environment{.noEnvironment = 1};
  EXPECT_TRUE(MPI_V2_MPI_BausteinstatusBefehlZusammenstellen(
      MPI_V2_MPI_GetBefehlBstStatusPtr(serial), MPI_V2_MPI_GetBefehlBstStatusLaenge(serial), buffer.data(),
      statements.data(), 1, Name{"FC5"}, &environment, 0x8000, &length));
  EXPECT_EQ(length, 70);
  MPI_V2_InstanzLoeschen(serial);
}

TEST_F(JobTelegrams, AnAnswerThatDoesNotFitTheStatementsEndsTheJob) {
  cpu.putBlock(sim::makeBlock({sim::BlockType::FC, 5}, pattern(40)));
  Records<Statement> statements{{{.address = 0x10, .entrySize = 4, .request = 0x8001}}};
  TAufrufUmgebungStruct environment{.noEnvironment = 1};
  const short count = 1;
  const unsigned short entry = 0x8000;
  unsigned short job = 0;
  ASSERT_EQ(call(MPI_V2_MPI_EinleitungBausteinstatusKontinuierlich, statements.data(), count, Name{"FC5"}, &job,
                 &environment, entry),
            kDone);
  cpu.inject(sim::fault::setByte(29, 0x10), 1);
  EXPECT_EQ(call(MPI_V2_MPI_BausteinstatusKontinuierlichAufrufen, statements.data(), count, job, entry),
            refusedWith(511));
  EXPECT_EQ(call(MPI_V2_MPI_AuftragBeenden1, &job), refusedWith(0xD0A5));
}

// Every look at it takes a second.
class SlowClock : public FakeClock {
  std::chrono::microseconds now() override {
    advance(1s);
    return FakeClock::now();
  }
};

TEST_F(JobTelegrams, TheBlockStatusTimeoutFollowsTheTimeOfARequest) {
  TQ4_ULONG milliseconds = 1;
  cpu.inject(sim::fault::refuse(0xD401));
  EXPECT_FALSE(MPI_V2_MPI_GetBausteinStatusTimeout(id, &milliseconds));
  EXPECT_EQ(milliseconds, 0U);
  EXPECT_TRUE(MPI_V2_MPI_GetBausteinStatusTimeout(id, &milliseconds));
  EXPECT_GE(milliseconds, 500U);

  station.setTimeout(100s);
  const SlowClock slow;
  EXPECT_TRUE(MPI_V2_MPI_GetBausteinStatusTimeout(id, &milliseconds));
  EXPECT_GE(milliseconds, 2000U);
}

}  // namespace
}  // namespace tq4::test
