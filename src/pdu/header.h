// The layout of an S7 PDU and the checks that every answer passes. Offsets count from the byte 0x32.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>

#include "pdu/error_words.h"
#include "support/bytes.h"

namespace tq4::pdu {

constexpr std::uint16_t kDefaultPduSize = 240;

// Hosts see requests, and some answers, behind the six-byte head of a PC-adapter telegram.
constexpr std::size_t kAdapterHeadSize = 6;

// Every PDU
constexpr std::size_t kType = 1;
// kReference is bytes 3-4, counted from 0: byte 3 stays 0, byte 4 carries the connection's counter (0 in variable
// jobs) and byte 5 the dialogue's own count. Capture tools show bytes 4-5 as the PDU reference, which is why they
// read 512 for a setup job sent with counter 2; CPUs echo bytes 2-5 as they came.
constexpr std::size_t kReference = 3;
// Where the CPU's own jobs carry their reference, which our answers to them echo.
constexpr std::size_t kPlcReference = 4;
constexpr std::size_t kParameterLength = 6;
constexpr std::size_t kDataLength = 8;
constexpr std::size_t kHeaderSize = 10;

enum class Type : std::uint8_t { None = 0, Job = 1, Ack = 2, AckData = 3, Userdata = 7 };

// Jobs
constexpr std::size_t kJobFunction = 10;

// Ack-data
constexpr std::size_t kAckError = 10;
constexpr std::size_t kAckHeaderSize = 12;
constexpr std::size_t kAckFunction = 12;
constexpr std::size_t kGrantedPduSize = 18;  // in the answer to the setup

constexpr std::uint8_t kPiService = 0x28;
constexpr std::uint8_t kSetupCommunication = 0xF0;

// Userdata with the long parameter form
constexpr std::size_t kTypeAndGroup = 15;
constexpr std::size_t kSubfunction = 16;  // with the sequence number behind it: the job number or follow-up word
constexpr std::size_t kDataUnitReference = 18;
constexpr std::size_t kMoreFollows = 19;
constexpr std::size_t kUserdataError = 20;
constexpr std::size_t kUserdataHeaderSize = 22;
constexpr std::size_t kReturnCode = 22;
constexpr std::size_t kPayloadLength = 24;
constexpr std::size_t kPayload = 26;
constexpr std::size_t kClock = 28;  // in the answer that brings the time of day

// The high nibble of kTypeAndGroup
constexpr std::uint8_t kPush = 0x00;
constexpr std::uint8_t kRequest = 0x40;
constexpr std::uint8_t kResponse = 0x80;

// A data item begins with a return code, a transport size and a length.
constexpr std::size_t kDataItemHeadSize = 4;

// Return codes of a data item
constexpr std::uint8_t kItemOk = 0xFF;
constexpr std::uint8_t kItemMissing = 0x0A;
constexpr std::uint16_t kOctetStringOk = 0xFF09;  // with the transport size

struct Function {
  std::uint8_t group;
  std::optional<std::uint8_t> subfunction;  // none: any
};

constexpr std::uint8_t kProgramGroup = 1;
constexpr Function kAnyProgramFunction{kProgramGroup, std::nullopt};
constexpr Function kVariableStatus{kProgramGroup, 0x02};
constexpr Function kVariableControl{kProgramGroup, 0x08};
constexpr Function kPollJob{kProgramGroup, 0x0E};
constexpr Function kBStack{kProgramGroup, 0x04};
constexpr Function kBlockList{3, 0x02};
constexpr Function kSzl{4, 0x01};

// None when the bytes are no S7 PDU.
Type typeOf(Bytes pdu);
// The PDU as long as its header says: whatever a frame carries behind that is not part of it. A PDU that holds less
// than its header announces is left as it came, for the checks to find it short.
Bytes declaredPart(Bytes pdu);
// The same for a PDU that is read as if it had the header of another type.
Bytes declaredPart(Bytes pdu, Type layout);
std::uint16_t referenceOf(Bytes pdu);
// The number by which the PLC knows the job that a userdata answer or push belongs to.
std::uint16_t jobOf(Bytes pdu);
// The function that a userdata request asks for.
Function functionOf(Bytes request);

bool isAckData(Bytes pdu, std::uint16_t reference);
// In the long parameter form, which all answers and pushes have.
bool hasUserdataHeader(Bytes pdu);
// Without a reference any is accepted.
bool isResponse(Bytes pdu, Function function, std::optional<std::uint16_t> reference);
// Pushes carry no reference.
bool isPush(Bytes pdu, Function function);
// Whether the PDU answers a request of whatever kind, rather than being a push or a job of the PLC.
bool isAnswer(Bytes pdu);

// 0 when the PDU is too short to hold one.
ErrorWord ackError(Bytes pdu);
ErrorWord userdataError(Bytes pdu);

// Where the data part (FF 09) begins, searched from `start`.
std::optional<std::size_t> S7_SZLDatenAnfangSuchen(Bytes answer, std::size_t start = 0);

}  // namespace tq4::pdu
