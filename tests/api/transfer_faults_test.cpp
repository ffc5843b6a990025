// What goes wrong in uploads and downloads, and the step code by which each transport says so.
#include "api/services.h"

namespace tq4::test {
namespace {

using sim::BlockType;
using sim::Buffer;
using testing::ElementsAre;
namespace fault = sim::fault;

constexpr sim::BlockId kDb{BlockType::DB, 7};

struct Codes {
  int adapter;
  int netLinkBrentaIso;
  int netLinkProS7Online;
};

struct Case {
  const char* what;
  std::size_t pdu;  // of the CPU's, from 0
  sim::Fault fault;
  Codes codes;
};

class TransferFaults : public Services {
 protected:
  Outcome upload(std::size_t capacity = 1000) {
    Buffer blockId = hex("'0A00007'");
    buffer.assign(capacity, 0);
    return call(MPI_V2_MPI_BausteinEmpfangen, blockId.data(), buffer.data(), &length,
                static_cast<unsigned short>(capacity));
  }
  Outcome download() { return call(MPI_V2_MPI_BausteinInAGUebertragen, image.data(), Name{"DB7"}); }
  Outcome sendProgram() {
    return call(MPI_V2_MPI_BausteineInEEPROMSenden, image.data(), static_cast<TQ4_ULONG>(image.size()));
  }

  static int codeOf(const Codes& codes) {
    const unsigned short kind = GetParam().kind;
    return kind == TQ4_PC_ADAPTER                            ? codes.adapter
           : kind == TQ4_NETLINK_PRO || kind == TQ4_S7ONLINE ? codes.netLinkProS7Online
                                                             : codes.netLinkBrentaIso;
  }

  template <class Transfer>
  void expectCodes(Transfer transfer, std::initializer_list<Case> cases) {
    for (const Case& test : cases) {
      const bool silence = test.fault.delivery == sim::Fault::Delivery::Dropped;
      station.setTimeout(silence ? kShortTimeout : kPatientTimeout);
      cpu.inject(test.fault, test.pdu);
      EXPECT_EQ(transfer(), (Outcome{codeOf(test.codes), 0})) << test.what;
      station.setTimeout(kPatientTimeout);
      station.reconnect();
    }
  }

  // The job function or the answered one of every PDU that the CPU got.
  std::vector<int> functionsReceived() {
    std::vector<int> functions;
    for (const Buffer& pdu : cpu.received()) {
      functions.push_back(pdu.at(pdu.at(1) == 1 ? 10 : 12));
    }
    return functions;
  }

  // Three parts.
  Buffer image = sim::makeBlock(kDb, pattern(428));
  Buffer buffer;
  unsigned short length = 0;
};

INSTANTIATE_TEST_SUITE_P(, TransferFaults, testing::ValuesIn(transports()), testing::PrintToStringParamName());

const sim::Fault kOtherReference = fault::setByte(4, 0x01);
const sim::Fault kOtherName = fault::setByte(25, '9');
const sim::Fault kAnotherType = fault::setByte(1, 0x07);

// The job by which the CPU ends a download, with its reason.
const sim::Fault kEndedWithAnError = fault::rewrite([](Buffer& job) {
  job.at(10) = 0x1C;
  sim::setWord(job, 12, 0xD219);
});
// A status push of a continuous job where a part is due: its bytes 10-11 are no error word.
const sim::Fault kPushInPlace = fault::rewrite([](Buffer& answer) {
  answer.at(1) = 0x07;
  std::ranges::copy(hex("00 01 12 08 12 01 02"), answer.begin() + 10);
});
// With the answer's reference, no parameter and no data.
const sim::Fault kRefusedByAnAcknowledgement = fault::rewrite([](Buffer& answer) {
  answer = sim::Builder{}.bytes({0x32, 0x02}).append(sim::slice(answer, 2, 4)).word(0).word(0).word(0xD20E);
});
const sim::Fault kRefusedByAnotherFunction = fault::rewrite([](Buffer& answer) {
  sim::setWord(answer, 10, 0xD241);
  answer.at(12) = 0x29;
});

TEST_P(TransferFaults, OfAnUpload) {
  cpu.putBlock(image);
  expectCodes([&] { return upload(); },
              {{"start: another reference", 0, kOtherReference, {-9, -6, -9}},
               {"start: no length", 0, fault::cutTo(27), {-9, -6, -9}},
               {"first part: another reference", 1, kOtherReference, {-20, -13, -20}},
               {"second part: another reference", 2, kOtherReference, {-20, -13, -20}},
               {"second part: no upload answer", 2, fault::setByte(12, 0x04), {-20, -13, -20}},
               {"second part: cut", 2, fault::cutTo(239), {-20, -13, -20}},
               {"the block ends short", 2, fault::setByte(13, 0), {-20, -13, -20}},
               // A push in front of the answer is an old one, passed over, so the answer is not there.
               {"first part: a push", 1, kPushInPlace, {-19, -13, -20}},
               {"second part: a push", 2, kPushInPlace, {-20, -13, -20}},
               {"end: another reference", 4, kOtherReference, {-32, -22, -32}},
               {"first part: silence", 1, fault::drop(), {-19, -13, -20}},
               {"end: silence", 4, fault::drop(), {-30, -21, -31}}});
}

TEST_P(TransferFaults, OfABlockDownload) {
  expectCodes([&] { return download(); },
              {{"request: another reference", 0, kOtherReference, {-9, -6, -9}},
               {"first job: ended", 1, fault::setByte(10, 0x1C), {-14, -12, -14}},
               {"first job: another block", 1, kOtherName, {-15, -13, -15}},
               {"first job: no name", 1, fault::cutTo(26), {-15, -13, -15}},
               {"ended too early", 2, fault::setByte(10, 0x1C), {-27, -25, -27}},
               {"second job: another block", 2, kOtherName, {-28, -26, -28}},
               {"not ended", 4, fault::setByte(10, 0x1B), {-27, -25, -27}},
               {"insert: another function", 5, fault::setByte(12, 0x29), {-46, -39, -46}},
               {"first job: ended with an error", 1, kEndedWithAnError, {-14, -12, -14}},
               {"ended too early with an error", 2, kEndedWithAnError, {-27, -25, -27}},
               {"insert: refused by another function", 5, kRefusedByAnotherFunction, {-46, -39, -46}}});
}

TEST_P(TransferFaults, OfAProgramDownload) {
  expectCodes([&] { return sendProgram(); },
              {{"first job: another file", 1, kOtherName, {-15, -13, -15}},
               {"ended too early", 2, fault::setByte(10, 0x1C), {-27, -26, -27}},
               {"second job: another file", 2, kOtherName, {-15, -27, -15}},
               {"not ended", 4, fault::setByte(10, 0x1B), {-27, -25, -27}},
               {"second job: silence", 2, fault::drop(), {-25, -24, -26}},
               {"ended too early with an error", 2, kEndedWithAnError, {-27, -26, -27}}});
}

// The CPU keeps an upload open until it is told that it is over, also when the block came short.
TEST_P(TransferFaults, EndAnUploadWhoseBlockEndsShort) {
  cpu.putBlock(image);
  cpu.clearLog();
  cpu.inject(fault::setByte(13, 0), 2);
  EXPECT_EQ(upload(), (Outcome{codeOf({-20, -13, -20}), 0}));
  EXPECT_THAT(functionsReceived(), ElementsAre(0x1D, 0x1E, 0x1E, 0x1F));
  EXPECT_EQ(upload(), kDone);
}

// Each refusal is acknowledged, so the next transfer finds the link in step.
TEST_P(TransferFaults, ThatTheCpuReportsEndTheTransferWithItsWord) {
  const std::vector<int> wholeDownload{0x1A, 0x1B, 0x1B, 0x1B, 0x1C, 0x28};
  const std::pair<std::size_t, int> refusedAndSent[] = {{0, 1}, {4, 5}, {5, 6}};
  for (const auto& refusal : refusedAndSent) {
    cpu.clearLog();
    cpu.inject(fault::refuse(0xD241), refusal.first);
    EXPECT_EQ(download(), refusedWith(0xD241)) << refusal.first;
    // The reply to the closing job has no answer that would tell that the CPU has it.
    ASSERT_EQ(upload(), refusedWith(0xD209));
    std::vector<int> expected{wholeDownload.begin(), wholeDownload.begin() + refusal.second};
    expected.push_back(0x1D);
    EXPECT_EQ(functionsReceived(), expected);
  }

  cpu.putBlock(image);
  for (std::size_t answer = 0; answer <= 4; ++answer) {
    cpu.inject(fault::refuse(0xD241), answer);
    EXPECT_EQ(upload(), refusedWith(0xD241)) << answer;
  }
  // A CPU may also refuse with a plain acknowledgement, where a part is due as well.
  for (std::size_t answer = 1; answer <= 3; ++answer) {
    cpu.inject(kRefusedByAnAcknowledgement, answer);
    EXPECT_EQ(upload(), refusedWith(0xD20E)) << answer;
  }
  EXPECT_EQ(upload(), kDone);
}

// Only an ack-data answer has to belong to the request; any other carries a refusal or nothing to object to.
TEST_P(TransferFaults, GoOnPastAnAnswerOfAnotherTypeWithoutAnErrorWord) {
  cpu.inject(kAnotherType);
  EXPECT_EQ(download(), kDone);
  EXPECT_EQ(cpu.block(kDb), image);

  cpu.inject(kAnotherType);
  EXPECT_EQ(sendProgram(), kDone);

  // The answers to the start and to the end of the upload.
  for (const std::size_t answer : {0, 4}) {
    cpu.inject(kAnotherType, answer);
    EXPECT_EQ(upload(), kDone) << answer;
    EXPECT_EQ(length, GetParam().answerPrefix + 18 + image.size()) << answer;
  }
  EXPECT_EQ(cpu.armedFaults(), 0U);
}

TEST_P(TransferFaults, NeverLetAnUploadOutgrowItsBuffer) {
  cpu.putBlock(image);
  const std::size_t needed = GetParam().answerPrefix + 18 + image.size();

  cpu.clearLog();
  EXPECT_EQ(upload(image.size() - 1), refusedWith(521));
  EXPECT_THAT(functionsReceived(), ElementsAre(0x1D));

  cpu.clearLog();
  EXPECT_EQ(upload(needed - 1), refusedWith(521));
  EXPECT_EQ(length, 0);
  EXPECT_THAT(functionsReceived(), ElementsAre(0x1D, 0x1E, 0x1E, 0x1E, 0x1F));

  // 65,536 bytes more than the block has, which must not count as its low 16 bits.
  cpu.inject(fault::rewrite([](Buffer& answer) { std::copy_n("0066036", 7, answer.begin() + 21); }));
  EXPECT_EQ(upload(needed), refusedWith(521));

  EXPECT_EQ(upload(needed), kDone);
  EXPECT_EQ(length, needed);
}

}  // namespace
}  // namespace tq4::test
