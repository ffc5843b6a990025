// Which count byte 5 of a request carries, and which answers that lets in.
#include <gmock/gmock.h>

#include <array>
#include <set>

#include "core/outstanding_telegrams.h"
#include "harness/fake_clock.h"
#include "transport/dialog/late_answers.h"

namespace tq4::test {
namespace {

using namespace std::chrono_literals;
using dialog::LateAnswers;

// Variable jobs carry reference 0; other requests count it in byte 4.
std::array<std::uint8_t, 14> telegram(pdu::Type type, std::uint8_t reference, std::uint8_t count = 0) {
  return {0x32, static_cast<std::uint8_t>(type), 0, 0, reference, count, 0, 2, 0, 0, 0, 0, 0x04, 0x01};
}

class LateAnswersTest : public testing::Test {
 protected:
  // Returns the count that the request goes with.
  std::uint8_t send(std::uint8_t reference = 0) {
    auto job = telegram(pdu::Type::Job, reference);
    answers.mark(job);
    answers.expect(dialog::Expect::Answer);
    return job[5];
  }
  bool comes(std::uint8_t count, std::uint8_t reference = 0) {
    auto answer = telegram(pdu::Type::AckData, reference, count);
    return answers.admit(answer, outstanding);
  }
  std::uint8_t answered(std::uint8_t reference = 0) {
    const std::uint8_t count = send(reference);
    EXPECT_TRUE(comes(count, reference)) << int{count};
    return count;
  }
  // The counts of a whole round of answered requests.
  std::set<std::uint8_t> round() {
    std::set<std::uint8_t> counts;
    for (int request = 0; request < UINT8_MAX; ++request) {
      counts.insert(answered());
    }
    return counts;
  }

  FakeClock clock;
  OutstandingTelegrams outstanding;
  LateAnswers answers;
};

// A CPU that holds an answer back while other requests go out, given up or answered, some with references of their
// own: when it sends it at last, only byte 5 tells it from the answer to the request then waiting.
TEST_F(LateAnswersTest, AnAnswerHeldBackForARoundIsNotTaken) {
  const struct {
    int requests;
    int givenUp;
    int ownReference;  // requests that do not move the count on
  } cases[] = {{255, 0, 0}, {256, 0, 1}, {258, 0, 3}, {510, 0, 0}, {511, 0, 1}, {258, 100, 3}, {511, 253, 1}};
  for (const auto& [requests, givenUp, ownReference] : cases) {
    SCOPED_TRACE(testing::Message() << requests << " requests, " << givenUp << " given up");
    answers = {};
    answered();
    const std::uint8_t held = send();
    int takenBy = 0;
    int ownLost = 0;
    for (int request = 1; request <= requests; ++request) {
      const bool ownsReference = request > givenUp + 1 && request <= givenUp + 1 + ownReference;
      const std::uint8_t reference = ownsReference ? static_cast<std::uint8_t>(request) : 0;
      const std::uint8_t count = send(reference);
      if (comes(held) && takenBy == 0) {
        takenBy = request;
      }
      ownLost += request > givenUp && !comes(count, reference) ? 1 : 0;
    }
    EXPECT_EQ(takenBy, 0);
    EXPECT_EQ(ownLost, 0);
  }
}

TEST_F(LateAnswersTest, AGivenUpCountIsFreeOnlyOnceItsGraceIsOver) {
  const struct {
    const char* what;
    std::chrono::microseconds wait;
    std::chrono::microseconds later;
    bool free;
  } cases[] = {
      {"given up after 30 ms, 4.9 s later", 30ms, 4900ms, false},
      {"given up after 30 ms, 5 s later", 30ms, 5s, true},
      {"given up after 8 s, 7.9 s later", 8s, 7900ms, false},
      {"given up after 8 s, 8.1 s later", 8s, 8100ms, true},
  };
  for (const auto& one : cases) {
    SCOPED_TRACE(one.what);
    answers = {};
    answered();
    const std::uint8_t count = send();
    clock.advance(one.wait);
    answered();
    clock.advance(one.later);
    EXPECT_EQ(round().contains(count), one.free);
  }
}

// Count 1 waits 8 s; then each other count goes with a request that is given up after 1 ms. Only a request given up
// holds its count, for as long again as it waited, and when every count is held the one whose hold ends first goes.
TEST_F(LateAnswersTest, WhenTheOtherCountsAreHeld) {
  const struct {
    bool answered;
    std::array<int, 3> next;
  } cases[] = {{true, {1, 2, 3}}, {false, {2, 3, 4}}};
  for (const auto& [answeredAtLast, next] : cases) {
    SCOPED_TRACE(answeredAtLast ? "answered" : "given up");
    answers = {};
    answered();
    ASSERT_EQ(send(), 1);
    clock.advance(8s);
    if (answeredAtLast) {
      ASSERT_TRUE(comes(1));
    }
    for (int count = 2; count <= UINT8_MAX; ++count) {
      ASSERT_EQ(send(), count);
      clock.advance(1ms);
    }
    std::array<int, 3> counts{};
    for (int& count : counts) {
      count = send();
      clock.advance(1ms);
    }
    EXPECT_EQ(counts, next);
  }
}

}  // namespace
}  // namespace tq4::test
