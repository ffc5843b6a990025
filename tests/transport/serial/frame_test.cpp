/*
 * Checks the framing of telegrams in both directions: writeFrame doubles every DLE (10) and closes
 * with DLE, ETX (03) and a check byte, and FrameReceiver undoes this one byte at a time. The
 * receiving cases go through receive(), which stops at the first byte that ends the receiver and
 * returns its state, while the payload lands in the caller's telegram.
 */
#include "transport/serial/frame.h"

#include "harness/hex.h"

namespace tq4::serial {
namespace {

using State = FrameReceiver::State;
using test::IsHex;

State receive(Bytes frame, Telegram& telegram) {
  FrameReceiver receiver{telegram};
  for (std::size_t i = 0; i < frame.size() && !receiver.ended(); ++i) {
    receiver.take(frame[i]);
  }
  return receiver.state();
}

TEST(Frame, DoublesEachDleButNotTheCheckByte) {
  for (const auto& [telegram, expected] :
       {std::pair{"00 0C", "00 0C 10 03 1F"}, {"00 10 0C", "00 10 10 0C 10 03 1F"}, {"03", "03 10 03 10"}}) {
    ByteBuffer<16> frame;
    ASSERT_TRUE(writeFrame(test::hex(telegram), frame));
    EXPECT_THAT(frame.written(), IsHex(expected));
  }
}

TEST(Frame, ReceiverResolvesDlePairsAndChecksEveryByte) {
  Telegram telegram;
  EXPECT_EQ(receive(test::hex("10 10 03 10 41 10 03 41"), telegram), State::Complete);
  EXPECT_THAT(telegram.written(), IsHex("10 03 41"));
  // 51 is the XOR without the lone DLE before 41. The receiver drops that DLE from the payload but
  // must count it, which gives 41.
  EXPECT_EQ(receive(test::hex("10 10 03 10 41 10 03 51"), telegram), State::BadCheckByte);
  EXPECT_EQ(receive(test::hex("00 0C 10 03"), telegram), State::CheckByte);
}

TEST(Frame, ReceiverPassesOverTheAdaptersRepeatedStx) {
  Telegram telegram;
  EXPECT_EQ(receive(test::hex("02 02 00 0C 10 03 1F"), telegram), State::Complete);
  EXPECT_THAT(telegram.written(), IsHex("00 0C"));
  // The leading 02 stays out of the check byte: 00, 02, 10 and 03 give 11. A 02 after the first
  // payload byte is data.
  EXPECT_EQ(receive(test::hex("02 00 02 10 03 11"), telegram), State::Complete);
  EXPECT_THAT(telegram.written(), IsHex("00 02"));
}

TEST(Frame, ReceiverTakesAtMost259Bytes) {
  for (const auto& [size, state] : {std::pair{259U, State::Complete}, {260U, State::TooLong}}) {
    ByteBuffer<600> frame;
    writeFrame(test::pattern(size), frame);
    Telegram telegram;
    EXPECT_EQ(receive(frame.written(), telegram), state);
  }
}

}  // namespace
}  // namespace tq4::serial
