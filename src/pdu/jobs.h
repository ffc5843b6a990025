// What the jobs of variable status, variable control and block status share. Their requests are built behind the head
// of a PC-adapter telegram, whatever the transport; offsets count from the byte 0x32 as everywhere.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>

#include "pdu/header.h"
#include "support/bytes.h"
#include "support/hex_literal.h"

namespace tq4::pdu {

// The payload of a job and of its pushes: two lengths, a parameter, the data.
constexpr std::size_t kJobParameterLength = 26;
constexpr std::size_t kJobDataLength = 28;
constexpr std::size_t kJobParameter = 30;
constexpr std::size_t kExpectedLength = 36;  // of the data of each push
constexpr std::size_t kPushData = 34;

constexpr std::size_t kJobOperandSize = 6;
constexpr std::size_t kLongestJobRequest = 2000;

// Asks a continuous job of any kind for its next push.
inline constexpr auto kPollRequest =
    hex("00 0C FF FF FF FF "
        "32 07 00 FF FF 00 00 0C 00 1E 00 01 12 08 12 41 0E 00 00 00 00 00 FF 09 00 1A "
        "00 14 00 02 00 00 00 00 00 01 00 00 00 00 00 01 00 01 00 01 00 01 00 00 FF FF");

constexpr std::size_t evenUp(std::size_t length) { return length + length % 2; }

// Enters the lengths into a request that holds everything else. False when it has outgrown its buffer.
bool finishJobRequest(ByteWriter& request, std::size_t parameterLength, std::size_t expectedLength);

// Where the PDU begins in an answer; none when no transport would have put a job's PDU there.
std::optional<std::size_t> jobPduOffset(Bytes answer);

// The data of a push whose data part (FF 09) begins at `dataPart`, as far as its own length announces within what the
// data part announces. None when either reaches beyond the bytes that hold it.
std::optional<Bytes> jobDataAt(Bytes answer, std::size_t dataPart);

// An item's value of 1, 2 or 4 bytes. None for another length, or when the reader ends before it.
std::optional<std::uint32_t> readValue(ByteReader& in, std::size_t length);

}  // namespace tq4::pdu
