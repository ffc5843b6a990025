#include "core/trace.h"

#include <gmock/gmock.h>

#include <chrono>
#include <string>

#include "harness/hex.h"
#include "harness/temp_folder.h"
#include "platform/clock.h"
#include "platform/files.h"

namespace tq4 {
namespace {

using namespace std::chrono_literals;
using test::hex;
using testing::HasSubstr;
using testing::StartsWith;

constexpr TraceDirection kSent = TraceDirection::ToPlc;
constexpr TraceDirection kReceived = TraceDirection::FromPlc;

// Its clock stands still unless the test sleeps, so that the times in the file are exact.
class TraceFile : public testing::Test, public platform::Clock {
 protected:
  TraceFile() {
    folder_.enter();
    platform::replaceClock(this);
  }
  ~TraceFile() override {
    platform::replaceClock(nullptr);
    trace_.close();
    std::filesystem::remove(path_);
  }

  std::chrono::microseconds now() override { return now_; }
  void sleep(std::chrono::microseconds duration) override { now_ += duration; }

  bool open() { return trace_.open(4711, "LINK\n\n"); }

  std::string closeAndRead() {
    trace_.close();
    std::string text;
    std::ifstream file{path_};
    std::getline(file, text, '\0');
    return text;
  }

  // What stands between the heading and the closing line.
  std::string body() {
    const std::string text = closeAndRead();
    const std::string_view headingEnd = "LINK\n\n\n\n";
    const std::size_t start = text.find(headingEnd) + headingEnd.size();
    return text.substr(start, text.find("\n\n---------- Ende der Protokollierung Datum: ") - start);
  }

  test::TempFolder folder_;
  std::filesystem::path path_ = platform::hostPath("C:\\TRACE_S7_4711.TXT");
  std::chrono::microseconds now_{0};
  Trace trace_;
};

TEST_F(TraceFile, StartsALineForEachFrameAndAfterSixteenBytes) {
  ASSERT_TRUE(open());
  trace_.frame(kSent, hex("000102030405060708090A0B0C0D0E0F 10AB"));
  sleep(25ms);
  trace_.frame(kSent, hex("0300"));
  sleep(1200ms);
  trace_.frame(kReceived, hex("FFFE"));
  EXPECT_EQ(body(),
            "\n00000000 PC: 00  01  02  03  04  05  06  07  08  09  0A  0B  0C  0D  0E  0F  "
            "\n00000000 PC: 10  AB  "
            "\n00000025 PC: 03  00  "
            "\n00001200 AG: FF  FE  ");
}

TEST_F(TraceFile, SingleBytesShareALineUntilTheDirectionChanges) {
  ASSERT_TRUE(open());
  trace_.Trace_ByteSchreiben(kSent, 0x02);
  trace_.Trace_ByteSchreiben(kSent, 0x10);
  trace_.Trace_TextSchreiben(kReceived, "TimeOutRead");
  trace_.Trace_ByteSchreiben(kReceived, 0x15);
  trace_.Trace_ByteSchreiben(kSent, 0x02);
  EXPECT_EQ(body(), "\n00000000 PC: 02  10  \nTimeOutRead\nAG: 15  \n00000000 PC: 02  ");
}

TEST_F(TraceFile, HidesASecret) {
  ASSERT_TRUE(open());
  trace_.frame(kSent, hex("01 02 AA BB 05"), Secret{1, 2}.behind(1));
  EXPECT_EQ(body(), "\n00000000 PC: 01  02  **  **  05  ");
}

TEST_F(TraceFile, ASecondOpenKeepsTheFileAndAReopenStartsAnew) {
  ASSERT_TRUE(open());
  trace_.Trace_TextSchreiben(kSent, "first");
  ASSERT_TRUE(open());
  EXPECT_THAT(closeAndRead(), testing::AllOf(StartsWith("MPI Trace File:\n\nDatum: "), HasSubstr("first")));
  trace_.frame(kSent, hex("EE EE"));
  ASSERT_TRUE(open());
  EXPECT_EQ(body(), "");
}

TEST_F(TraceFile, StaysOffWhenTheFileCannotBeCreated) {
  std::filesystem::create_directory(path_);
  EXPECT_FALSE(open());
  EXPECT_FALSE(trace_.TraceAktiv());
  std::filesystem::remove(path_);
  EXPECT_TRUE(open());
  EXPECT_THAT(closeAndRead(), StartsWith("MPI Trace File:"));
}

}  // namespace
}  // namespace tq4
