// How the dialogues end over ISO-on-TCP when the CPU departs from the usual course.
#include <functional>

#include "api/services.h"
#include "harness/job_records.h"

namespace tq4::test {
namespace {

using namespace sim::fault;
using sim::BlockType;
using sim::Buffer;

constexpr unsigned short kDbs = 0x3041;
constexpr std::size_t kDataStart = 26;

// The text follows the first six bytes of the header.
sim::Fault answerWith(const char* text) {
  return rewrite([text](Buffer& pdu) { pdu = sim::Builder{}.append(sim::slice(pdu, 0, 6)).append(hex(text)); });
}

class IsoDialogues : public testing::Test, protected Connected {
 protected:
  // The list of DBs and the B-stack both come in three parts.
  IsoDialogues() : Connected{isoTransport()} {
    fill(120, 30);
    MPI_V2_MPI_SteuernVarBefehlZusammenstellen(id, control.data(), &length, list.data(), 1);
    control.resize(70);
    status = control;
    status[6 + 16] = 0x02;
  }

  void fill(std::uint16_t dbs, std::uint16_t calls) {
    for (std::uint16_t number = 1; number <= dbs; ++number) {
      cpu.putDb(number, {});
    }
    cpu.with([&](sim::State& state) {
      state.changeMode(sim::Mode::Stop);
      state.stack.assign(calls, {.block = {BlockType::FC, 7}, .address = 0x20});
    });
  }

  Outcome blockList() { return call(MPI_V2_MPI_BausteineEinesTypsImAGAbfragen, answer.data(), kDbs, &length); }
  Outcome blockStack() { return call(MPI_V2_MPI_BStackDatenAbrufen, answer.data(), &length); }
  Outcome szl() {
    unsigned short followUp = 0;
    return outcomeOf([&](short* error) {
      return MPI_V2_MPI_InfoUeberAGAbfragen(id, answer.data(), 0x0424, 0, &length, error, &followUp, 0);
    });
  }
  Outcome statusOnce() {
    return call(MPI_V2_MPI_StatusVariableSingleShot, status.data(), answer.data(), short{70}, &length);
  }
  Outcome controlOnce() {
    return call(MPI_V2_MPI_SteuernVariableSingleShot, control.data(), answer.data(), short{70}, &length);
  }
  // The start of the job takes the first answer.
  Outcome poll() {
    unsigned short job = 0;
    short error = 0;
    MPI_V2_MPI_EinleitungStatusVarKontinuierlich(id, list.data(), 2, 0, &job, &error, 1);
    Buffer request =
        hex("000C 00000000 3207 000000 00 000C 001E 0001120812 41 0E 00 00000000 FF09 001A"
            "0014 0002 00000000 0001 0000 0000 0001 0001 0001 0001 0000 FFFF");
    return call(MPI_V2_MPI_StatusVariableKontinuierlichAbfragen, request.data(), answer.data(), &job, short{58},
                &length, 0);
  }

  [[nodiscard]] Buffer answeredData() const {
    return sim::copyOf(sim::from(sim::slice(answer, 0, length), kDataStart));
  }

  Records<StrukturStatusSteuernVariable> list{
      {{.code = 0x0201, .address = 6, .valueToWrite = 0x1234, .inControl = 1, .inStatus = 1, .size = 2}}};
  Buffer control = Buffer(1000);
  Buffer status;
  Buffer answer = Buffer(9000);
  short length = 0;
};

TEST_F(IsoDialogues, AFaultNamesItsStep) {
  const std::function szlRead = [&] { return szl(); };
  const std::function listRead = [&] { return blockList(); };
  const std::function stackRead = [&] { return blockStack(); };
  const std::function statusShot = [&] { return statusOnce(); };
  const std::function controlShot = [&] { return controlOnce(); };
  const std::function cycle = [&] { return poll(); };
  const sim::Fault otherFunction = setByte(16, 0x7F);
  const sim::Fault unsupported = answerWith("000C 0004 0001120812 81 00 00 0000 D401 0A00 0000");

  const struct {
    const char* what;
    const std::function<Outcome()>& run;
    std::size_t pdusBefore;
    sim::Fault fault;
    Outcome expected;
  } cases[] = {
      {"SZL refused", szlRead, 0, refuse(0xD402), {-5, 0xD402}},
      {"SZL without data", szlRead, 0, setByte(22, 0x0A), {-5, 0xD401}},
      {"another SZL", szlRead, 0, setByte(27, 0x25), {-5, 0}},
      {"list part cut", listRead, 1, cutTo(40), {-5, 0}},
      {"list part refused", listRead, 1, refuse(0xD20C), refusedWith(0xD20C)},
      {"list part refused without a data part", listRead, 1, answerWith("000C 0000 0001120812 83 02 00 0000 D20C"),
       refusedWith(0xD20C)},
      {"stack cut", stackRead, 0, cutTo(40), {-5, 0}},
      {"stack push cut", stackRead, 1, cutTo(40), {-10, 0}},
      {"stack push refused", stackRead, 2, refuse(0xD081), refusedWith(0xD081)},
      {"status unsupported", statusShot, 0, unsupported, refusedWith(0xD401)},
      {"control unsupported", controlShot, 0, unsupported, {-6, 0}},
      {"status pushes something else", statusShot, 1, otherFunction, {-10, 0}},
      {"link lost before the control push", controlShot, 1, closeConnection(), {-10, 0}},
      {"poll answered by something else", cycle, 1, otherFunction, {-6, 0}},
      {"push of another job", cycle, 2, otherFunction, {-10, 0}},
      {"link lost before the cyclic push", cycle, 2, closeConnection(), {-5, 0}},
  };
  for (const auto& one : cases) {
    SCOPED_TRACE(one.what);
    station.reconnect();
    cpu.inject(one.fault, one.pdusBefore);
    EXPECT_EQ(one.run(), one.expected);
  }
}

TEST_F(IsoDialogues, BytesBehindTheDataOfAPartAreNotJoinedIn) {
  for (const bool stack : {false, true}) {
    ASSERT_EQ(stack ? blockStack() : blockList(), kDone);
    const Buffer expected = answeredData();
    for (const std::size_t part : {0, 1}) {
      cpu.inject(lengthenBy(4), part);
      EXPECT_EQ(stack ? blockStack() : blockList(), kDone);
      EXPECT_EQ(answeredData(), expected);
    }
  }
}

TEST_F(IsoDialogues, APartThatLeavesItsLengthAtZeroLosesNoRecords) {
  ASSERT_EQ(blockList(), kDone);
  const Buffer expected = answeredData();
  for (const std::size_t part : {0, 1}) {
    cpu.inject(setByte(kDataStart - 1, 0), part);
    EXPECT_EQ(blockList(), kDone);
    EXPECT_EQ(answeredData(), expected);
  }
  cpu.inject(setByte(kDataStart - 1, 0), 0);
  EXPECT_EQ(szl(), kDone);
}

TEST_F(IsoDialogues, AJoinedAnswerThatOutgrowsItsBufferIsAnError) {
  fill(2300, 100);
  EXPECT_EQ(blockList(), refusedWith(521));
  answer = Buffer(1000);
  EXPECT_EQ(blockStack(), refusedWith(521));
  // No push is left over.
  EXPECT_EQ(call(MPI_V2_MPI_AGKomprimieren), kDone);
}

TEST_F(IsoDialogues, ALatePushIsNotTakenForTheValuesOfTheNextShot) {
  cpu.write({sim::Area::Flags, 6}, hex("1111"));
  cpu.inject(holdUntilNextRequest(), 1);
  station.setTimeout(kShortTimeout);
  EXPECT_EQ(statusOnce(), (Outcome{-10, 0}));

  cpu.write({sim::Area::Flags, 6}, hex("2222"));
  station.setTimeout(kPatientTimeout);
  ASSERT_EQ(statusOnce(), kDone);
  MPI_V2_MPI_StatusVarDatenVomAGAuswerten(id, answer.data(), length, list.data(), 0);
  EXPECT_EQ(list[0].valueRead, 0x2222U);
}

}  // namespace
}  // namespace tq4::test
