// The dialogues of one request and one answer.
#pragma once

#include "transport/dialog/exchange.h"

namespace tq4::dialog {

// The setup that ends every connect; stores the PDU size granted. Uses Steps::function.
int setUpCommunication(Link& link, std::uint8_t parallelJobsOfPlc, const Steps& steps, ErrorWord& error);

// What an error code without an error class means in the answer to a read or a write.
enum class ClasslessCode { Ignored, Refusal };

int accessVariables(Link& link, const pdu::VariableJob& job, const Steps& steps, ByteWriter& data, ErrorWord& error,
                    ClasslessCode classless = ClasslessCode::Ignored);

// Stop and warm restart. Uses Steps::function. A refusal in the wrong state is error word 0x8402.
int changeMode(Link& link, Bytes request, const Steps& steps, ErrorWord& error);
// The same verdicts, but the function is not compared, and any answer with an error word is taken.
int hotRestart(Link& link, const Steps& steps, ErrorWord& error);
int compress(Link& link, const Steps& steps, ErrorWord& error);
int copyRamToRom(Link& link, const Steps& steps, ErrorWord& error);
int deleteBlock(Link& link, pdu::BlockId block, pdu::FileSystem fileSystem, const Steps& steps, ByteWriter& answer,
                ErrorWord& error);

// Any userdata request whose answer is only a verdict: memory reset, setting the clock, announcing and ending jobs.
int command(Link& link, Bytes request, const Steps& steps, ErrorWord& error);
int passPassword(Link& link, pdu::Password password, const Steps& steps, bool& accepted, ErrorWord& error);
int readClock(Link& link, const Steps& steps, std::span<std::uint8_t, 8> clock, ErrorWord& error);

// A PDU of the host's own, and whatever comes back.
int passThrough(Link& link, Bytes request, const Steps& steps, ByteWriter& answer, ErrorWord& error);

}  // namespace tq4::dialog
