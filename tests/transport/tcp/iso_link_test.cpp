#include "api/services.h"
#include "harness/rigs/iso_rig.h"
#include "support/bytes.h"
#include "tq4/mpi6.h"

namespace tq4::test {
namespace {

using namespace sim::fault;
using sim::Area;
using sim::Buffer;
using testing::ElementsAre;

constexpr const char* kEmptyFrame = "03 00 00 07 02 F0 00";

class Iso : public testing::Test, protected Connected {
 protected:
  Iso() : Connected{isoTransport()} { cpu.write({Area::Flags, 0}, hex("11 22 33 44")); }

  Outcome connect(int slot, int rack, bool routed) {
    Name address{server.address()};
    EXPECT_EQ(MPI_V2_VerbindungZuCPAufbauen_ZRT_RFC1006(id, address, slot, rack), 0);
    return outcomeOf([&](short* error) { return MPI_V2_KommunikationZumAGAufbauen(id, 2, error, -1, -1, routed); });
  }

  // The byte, or minus the error word.
  int flag(std::uint16_t address) const {
    std::uint8_t value = 0;
    std::uint16_t error = 0;
    return MPI6_ReadByte(id, 'M', address, &value, 1, 0, &error) ? value : -error;
  }

  sim::IsoServer& server = static_cast<IsoRig&>(station.rig()).server;
};

TEST_F(Iso, ASessionIsByteExact) {
  EXPECT_EQ(flag(0), 0x11);
  EXPECT_EQ(call(MPI_V2_MPI_AGKomprimieren), kDone);
  EXPECT_THAT(
      server.frames(),
      ElementsAre(IsHex("03000016 11E0 0000 0001 00 C102 0100 C202 0102 C00109"), IsHex(kEmptyFrame),
                  IsHex("03000019 02F080 3201 00 0002 00 0008 0000 F000 0001 0001 00F0"), IsHex(kEmptyFrame),
                  IsHex("0300001F 02F080 3201 00 0000 00 000E 0000 0401 120A 1002 0001 0000 83000000"),
                  IsHex(kEmptyFrame), IsHex("03000021 02F080 3201 00 0003 00 0010 0000 28 ..."), IsHex(kEmptyFrame)));
}

TEST_F(Iso, ConnectionRequestsNameTheCpu) {
  const std::string routedStart = "0300004A 45E0 0000 0001 00 C11C 01000002" + std::string(44, '0') + "0100 C21C 0106";
  const std::string routedEnd = std::string(24, '0') + "01 23 C00109";
  MPI_DLL_ROUTING_STRUCT target{3, 1, 5, "192.168.0.010", 0x1234, 0x5678, 1};

  EXPECT_EQ(connect(31, 7, false), kDone);
  EXPECT_THAT(server.connectionRequests().back(), IsHex("03000016 11E0 0000 0001 00 C102 0100 C202 01FF C00109"));

  MPI_V2_MPIRoutingStructUebernehmen(id, &target);
  EXPECT_EQ(connect(2, 0, true), kDone);
  EXPECT_THAT(server.connectionRequests().back(), IsHex(routedStart + "01 02 1234 0000 5678 05000000" + routedEnd));

  target.ZielNetzIstMPI_DP = 0;
  MPI_V2_MPIRoutingStructUebernehmen(id, &target);
  EXPECT_EQ(connect(2, 0, true), kDone);
  EXPECT_THAT(server.connectionRequests().back(), IsHex(routedStart + "04 02 1234 0000 5678 C0A8000A" + routedEnd));

  MPI_V2_KommunikationAufS7_1200Umstellen(id);
  EXPECT_EQ(connect(1, 0, true), kDone);
  EXPECT_THAT(server.connectionRequests().back(), IsHex("03000016 11E0 0000 0001 00 C102 0200 C202 0201 C0010A"));
  EXPECT_EQ(server.tcp().openConnections(), 1U);
}

TEST_F(Iso, AFailedConnectNamesItsStep) {
  server.rewriteNextConfirm([](Buffer& frame) { frame[5] = 0x80; });
  EXPECT_EQ(connect(2, 0, false).result, -1);
  cpu.inject(refuse(0x8104));
  EXPECT_EQ(connect(2, 0, false).result, -2);
  cpu.inject(cutTo(19));
  EXPECT_EQ(call(MPI_V2_MPI_PDUFestlegen).result, -7);
  cpu.inject(setByte(12, 0xF1));
  EXPECT_EQ(call(MPI_V2_MPI_PDUFestlegen).result, -8);

  EXPECT_EQ(MPI_V2_VerbindungZuCPAbbauen_ZRT_RFC1006(id), 0);
  EXPECT_EQ(call(MPI_V2_MPI_Stop).result, -1);
  // A string literal: it must not be written to.
  EXPECT_EQ(MPI_V2_VerbindungZuCPAufbauen_ZRT_RFC1006(id, const_cast<char*>("127.0.0.2"), 2, 0), 0);
  EXPECT_EQ(call(MPI_V2_KELVANO_KommunikationZumAGAufbauen, lowByte(2)).result, -1);
}

TEST_F(Iso, AnswersMayBeSplitDelayedOrPrecededByEmptyFrames) {
  const auto emptyFramesFirst = [](std::size_t count) {
    return rewriteFrame([count](Buffer& frame) {
      sim::Builder frames;
      for (std::size_t empty = 0; empty < count; ++empty) {
        frames.append(hex(kEmptyFrame));
      }
      frame = frames.append(frame);
    });
  };
  for (const sim::Fault& fault : {split(1), delay(std::chrono::milliseconds{50}), emptyFramesFirst(1),
                                  emptyFramesFirst(2), emptyFramesFirst(3)}) {
    cpu.inject(fault);
    EXPECT_EQ(flag(1), 0x22);
  }
}

TEST_F(Iso, AnAnswerThatDoesNotFitItsRequestIsNoValue) {
  const auto oneByteMore = [](Buffer& pdu) {
    pdu.push_back(0x99);
    ++pdu[9];
    pdu[17] = 16;
  };
  const auto frameLength = [](std::size_t length) {
    return rewriteFrame([length](Buffer& frame) { sim::setWord(frame, 2, length); });
  };
  const std::pair<const char*, sim::Fault> faults[] = {
      {"type", setByte(1, 7)},        {"reference", setByte(4, 9)},     {"function", setByte(12, 5)},
      {"item count", setByte(13, 2)}, {"no data", setByte(17, 0)},      {"more data", rewrite(oneByteMore)},
      {"cut data", cutTo(18)},        {"cut header", cutTo(11)},        {"refusal", refuse(0x8104)},
      {"runt frame", frameLength(6)}, {"huge frame", frameLength(501)},
  };
  for (const auto& [what, fault] : faults) {
    cpu.inject(fault);
    EXPECT_EQ(flag(0), -509) << what;
    EXPECT_EQ(flag(1), 0x22) << what;
  }

  const std::uint8_t value = 1;
  std::uint16_t error = 0;
  cpu.inject(rewrite([](Buffer& pdu) {
    pdu.pop_back();
    pdu[9] = 0;
  }));
  EXPECT_FALSE(MPI6_WriteByte(id, 'M', 9, &value, 1, 0, &error));
  EXPECT_EQ(error, 509);

  cpu.inject(closeConnection());
  EXPECT_EQ(flag(0), -509);
  EXPECT_EQ(flag(0), -509);
  station.reconnect();
  EXPECT_EQ(flag(0), 0x11);
}

TEST_F(Iso, ALateAnswerIsNotTakenForTheNextOne) {
  for (std::uint16_t address = 0; address < 2; ++address) {
    station.setTimeout(std::chrono::milliseconds{1});
    cpu.inject(holdUntilNextRequest());
    EXPECT_EQ(flag(address), -509);
    station.setTimeout(kPatientTimeout);
    EXPECT_EQ(flag(3), 0x44);
    // Both the abandoned read and the one that follows an answered read move the count on.
    EXPECT_THAT(cpu.received().back(), IsHex("3201 00 0000 0" + std::to_string(2 * address + 1) + "..."));
  }
  station.reconnect();
  EXPECT_EQ(flag(2), 0x33);
  EXPECT_THAT(cpu.received().back(), IsHex("3201 00 0000 00 ..."));
}

// The CPU holds the answer to a read or a write back for a round of byte 5, while other requests go out, some with a
// reference of their own, and sends it just before the answer to the last of them, whose bytes 2-5 it would match if
// byte 5 had come round to its count again. Requests given up in between are the unit test's.
TEST_F(Iso, AnAnswerHeldBackForARoundOfCountsIsNotTaken) {
  const struct {
    unsigned requests;
    unsigned ownReference;  // requests that do not move the count on
    bool write;
  } cases[] = {{255, 0, false}, {256, 1, false}, {258, 3, false}, {255, 0, true}, {256, 1, true}};
  const auto written = [&](std::uint8_t value) {
    std::uint16_t error = 0;
    return MPI6_WriteByte(id, 'M', 9, &value, 1, 0, &error);
  };
  for (const auto& [requests, ownReference, write] : cases) {
    SCOPED_TRACE(testing::Message() << requests << " requests, a write: " << write);
    station.reconnect();
    ASSERT_EQ(flag(3), 0x44);
    station.setTimeout(std::chrono::milliseconds{1});
    cpu.inject(holdUntilNextRequest(requests));
    if (write) {
      EXPECT_FALSE(written(0x5A));
    } else {
      EXPECT_EQ(flag(0), -509);
    }
    station.setTimeout(kPatientTimeout);
    for (unsigned request = 1; request < requests; ++request) {
      if (request > 1 && request <= 1 + ownReference) {
        ASSERT_EQ(call(MPI_V2_MPI_AGKomprimieren), kDone);
      } else {
        ASSERT_EQ(flag(3), 0x44);
      }
    }
    if (write) {
      cpu.inject(refuse(0x8104));
      EXPECT_FALSE(written(0xA5));
    } else {
      EXPECT_EQ(flag(1), 0x22);
    }
  }
}

TEST_F(Iso, AnAnswerBehindAStrayOneIsNotTakenForTheNextOne) {
  cpu.inject(rewriteFrame([](Buffer& frame) {
    Buffer stray = frame;
    stray[11] = 0x55;
    frame = sim::Builder{}.append(stray).append(frame);
  }));
  EXPECT_EQ(flag(0), -509);
  EXPECT_EQ(flag(1), 0x22);
}

TEST_F(Iso, AFailureLeavesTheReferenceAsItWas) {
  cpu.inject(cutTo(11));
  EXPECT_EQ(call(MPI_V2_MPI_AGKomprimieren).result, -6);
  EXPECT_EQ(call(MPI_V2_MPI_AGKomprimieren), kDone);
  const std::vector<Buffer> requests = cpu.received();
  // The answer to the first came, so the count in byte 5 moves on: a repeat of that answer cannot pass for the next.
  Buffer retry = requests.back();
  const Buffer& first = requests[requests.size() - 2];
  EXPECT_NE(retry.at(5), first.at(5));
  retry.at(5) = first.at(5);
  EXPECT_EQ(retry, first);
}

TEST_F(Iso, ModeChangesPassOnEveryRefusal) {
  const auto answer = [](const char* text) {
    return rewrite([text](Buffer& pdu) { pdu = sim::Builder{}.append(sim::slice(pdu, 0, 6)).append(hex(text)); });
  };
  const std::pair<const char*, Outcome> cases[] = {
      {"0002 0000 0000 29 07", refusedWith(0x8402)},
      {"0001 0000 8404 29", refusedWith(0x8402)},
      {"0001 0000 D241 29", refusedWith(0xD241)},
      {"0000 0000 8104", refusedWith(0x8104)},
      {"0001 0000 0000 28", {-7, 0}},
      {"0000 0000 0000", {-6, 0}},
  };
  for (const auto& [text, expected] : cases) {
    cpu.inject(answer(text));
    EXPECT_EQ(call(MPI_V2_MPI_Stop), expected) << text;
  }
}

TEST_F(Iso, ARequestThatDoesNotFitIsNotSent) {
  Buffer bytes(1500);
  unsigned short length = 0;
  cpu.clearLog();
  EXPECT_EQ(call(MPI_V2_OP_Protokoll_Daten_Lesen, bytes.data(), lowByte(82), bytes.data(), &length).result, -2);
  EXPECT_EQ(call(MPI_V2_OP_Protokoll_Daten_Lesen, bytes.data(), lowByte(125), bytes.data(), &length).result, 510);
  for (const int size : {9, 994}) {
    EXPECT_EQ(
        call(MPI_V2_MPI_DatenDirektAnCpuSenden, bytes.data(), static_cast<unsigned short>(size), bytes.data(), &length),
        (Outcome{false, 509}));
  }
  EXPECT_THAT(cpu.received(), testing::IsEmpty());
}

}  // namespace
}  // namespace tq4::test
