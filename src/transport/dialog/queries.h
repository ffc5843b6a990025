// The dialogues that fetch lists from the CPU: SZL, block directory, stacks.
#pragma once

#include "transport/dialog/exchange.h"

namespace tq4::dialog {

// How a transport takes the further PDUs that the PLC sends unasked.
struct PushSteps {
  StepCode receive;
  int header = -1;
  StepCode confirm;
  // Whether a poll counts its request all the same when its push is not its job's, or does not come in time.
  bool countsWrongPush = true;
  bool countsMissingPush = true;
};

// What becomes of an SZL read that the PLC refuses. Its error word is passed on either way.
enum class SzlRefusal {
  Fails,     // at once, unconfirmed, with Steps::header
  Completes  // with result 0
};

// One part of a system status list; the caller asks for the follow-ups.
int readSzl(Link& link, SzlQuery& query, const Steps& steps, SzlRefusal refusal, ByteWriter& answer, ErrorWord& error);

int countBlocks(Link& link, const Steps& steps, ByteWriter& answer, ErrorWord& error);

// The first answer whole, then the entries of all further ones. Whatever fails after the first answer has come and
// before the last one is confirmed is Steps::header.
int listBlocks(Link& link, std::uint16_t blockType, const Steps& steps, ByteWriter& answer, ErrorWord& error);

int describeBlock(Link& link, BlockQuery& query, const Steps& steps, ByteWriter& answer, ErrorWord& error);

// The U-stack or the L-stack.
int readStack(Link& link, Bytes request, const Steps& steps, ByteWriter& answer, ErrorWord& error);
// Whether the first answer has to show that it answers the request. Either way it must hold the data it announces.
enum class FirstAnswer { Checked, Unchecked };

// The first answer, with the data of all pushes joined to its own.
int readBStack(Link& link, const Steps& steps, const PushSteps& pushSteps, ByteWriter& answer, ErrorWord& error,
               FirstAnswer first = FirstAnswer::Checked);

}  // namespace tq4::dialog
